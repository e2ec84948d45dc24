// QRCode(element, {width, height}) with makeCode(text): what the designs' QR block calls, drawn with
// qrcode-generator (above) as a picture of whole pixels, so that a scanner reads it from the screen
// or from a print. The generator is taken here, before the block's "var qrcode" hides its name.
var QRCode = (function (uret) {
  uret.stringToBytes = uret.stringToBytesFuncs['UTF-8'];
  function QRCode(element, secenek) {
    this.element = element;
    this.boyut = (secenek && secenek.width) || 150;
  }
  QRCode.prototype.makeCode = function (metin) {
    if (!this.element)
      return;
    var kod = uret(0, 'M');
    kod.addData(String(metin), 'Byte');
    kod.make();
    // The quiet zone of four modules on each side is part of the size.
    var hucre = Math.max(1, Math.floor(this.boyut / (kod.getModuleCount() + 8)));
    this.element.innerHTML = kod.createImgTag(hucre, hucre * 4, 'karekod');
  };
  return QRCode;
})(qrcode);
