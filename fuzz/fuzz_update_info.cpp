// The updater's reading of a release-information reply on any body, taken as it came and as the
// Base64 the service wraps its JSON in, so the JSON reading is reached too. Every body gives a
// reply or one of the reading errors; a reply always carries a download address.

#include "data/common/zvk_guvenlik.h"
#include "fuzz/FuzzSupport.h"
#include "updater/UpdateInfo.h"

using namespace gorvalin;

namespace {

void readBody(const QByteArray& body) {
    TUpdateReply reply;
    const ReplyError error = parseUpdateInfoReply(body, reply);
    replyErrorText(error);
    if (error == ReplyError::None)
        fuzz::require(!reply.updateUrl1.isEmpty(), "a reply without a download address was accepted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    readBody(raw);
    readBody(fnk_Base64EncodeBytes(raw));
    return 0;
}
