#pragma once
// A form (or another program-wide object the code reaches through a global pointer, as the data
// module and the query service) that a test owns: make() creates it and points the global at it;
// reset() and the destructor clear the global first, then delete the object, so nothing reaches a
// deleted form through the global.
//
//     testenv::ScopedForm<TfrmKasaSEC> form{frmKasaSEC};
//     form.make();            // in SetUp, once what the constructor reads is in place
//     form->btnTamamClick();
//     form.reset();           // in TearDown, where the order of the others matters

#include <memory>
#include <utility>

namespace testenv {

template <class T> class ScopedForm {
public:
    explicit ScopedForm(T*& global) : m_global(global) {}
    ScopedForm(const ScopedForm&) = delete;
    ScopedForm& operator=(const ScopedForm&) = delete;
    ~ScopedForm() { reset(); }

    // A new object from the arguments, replacing any earlier one; the global points at it.
    template <class... Args> T& make(Args&&... args) {
        reset();
        m_object = std::make_unique<T>(std::forward<Args>(args)...);
        m_global = m_object.get();
        return *m_object;
    }

    // The global cleared, then the object deleted (nothing when there is none).
    void reset() {
        m_global = nullptr;
        m_object.reset();
    }

    T* get() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T*& m_global;
    std::unique_ptr<T> m_object;
};

} // namespace testenv
