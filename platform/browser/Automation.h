#pragma once
// The script bridge's object model: every program object a page script reaches is held by a
// wrapper that the class map picks by the object's class, and a dispatch object answers the
// script's property reads, writes and method calls. A name the wrapper does not publish falls
// through to the wrapped object's own Qt properties and invokable methods and then, for a
// component, to the components it owns, by name. Names are matched ignoring letter case, as the
// late-bound look-up of the scripting engines does.
//
// The classes are the program's own class names (TObject, TComponent, TWinControl...) with an
// explicit parent chain; an object model installed by the widget side says which class a Qt object
// is and which components it owns. Everything runs on the user-interface thread.
//
// What a page may change is kept short: it reads what it likes, but writes only the members of
// kBridgeWritable and calls only the reading methods of kBridgeCallable; the wrapped objects' own
// slots and property writes (close, deleteLater, exec, setText...) are never reached, and nothing
// at all of a password field is.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::browser {

// A class of the bridge: its name and its parent, none for a root class.
struct ClassRef {
    QString name;
    const ClassRef* parent = nullptr;
    bool inheritsFrom(const ClassRef* other) const;
    bool inheritsFrom(const QString& className) const; // letter case ignored
};

// The known classes. defineClass adds a class under a known parent (a form's own class under
// TForm) and returns the class already defined under that name when there is one.
const ClassRef* classRef(const QString& name); // nullptr when unknown
const ClassRef* defineClass(const QString& name, const QString& parentName);

// Which class a Qt object is and which components it owns. The default knows the application
// object, the bridge's own value objects (their "bridgeClass" class info) and plain objects
// (TComponent, owning their named children); the widget side installs one that knows controls.
class ObjectModel {
public:
    virtual ~ObjectModel() = default;
    virtual const ClassRef* classOf(QObject* object) const;
    virtual QList<QObject*> components(QObject* object) const;
    // An object no page may touch (a password field): every member of it is refused.
    virtual bool isSecret(QObject* object) const;
};

// The members a page may write (the bridge root's) and the methods it may call (those that only
// read). Any other write or call is refused, whatever the wrapper or the object offers.
inline constexpr const char* kBridgeWritable[] = {"commandText", "myFonk"};
inline constexpr const char* kBridgeCallable[] = {
    "InheritsFrom",    "GetComponent", "FindComponent",  "GetObjFromHandle", "ControlAtPos", "GetControls",
    "HandleAllocated", "GetForm",      "GetItems",       "GetItem",          "GetTabRect",   "GetCellRect",
    "GetCells",        "GetStrings",   "GetObjects",     "IndexOf",          "FindItem",     "GetChecked",
    "GetState",        "GetHeader",    "GetItemEnabled", "GetItemRect"};
const ObjectModel& objectModel();
void setObjectModel(const ObjectModel* model); // not owned; nullptr puts the default back

// An object the bridge makes for a result that is not a Qt object of the program (a rectangle, a
// tree node, a string list of a control). A wrapper connected to one that has no parent owns it.
class BridgeValue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class TObjectWrapper {
public:
    virtual ~TObjectWrapper();
    // Every wrapper is made by the class map's factory and then connected to its object.
    virtual void Connect(QObject* object);
    QObject* wrapped() const { return m_object.data(); }

    // The wrapper's own published members; false when the name is not one of them. A result that
    // is an object is returned as QObject* and wrapped by the dispatch object.
    virtual bool readMember(const QString& name, QVariant& value);
    virtual bool writeMember(const QString& name, const QVariant& value);
    virtual bool callMember(const QString& name, const QVariantList& args, QVariant& result);

protected:
    static bool is(const QString& name, const char* member);
    static QVariant object(QObject* object) { return QVariant::fromValue(object); }
    const ClassRef* wrappedClass() const;
    // "Count" of a wrapped list (a control's strings, a collection's items).
    template <typename List> bool readCount(const QString& name, QVariant& value) const {
        auto* list = qobject_cast<List*>(wrapped());
        if (list == nullptr || !is(name, "Count"))
            return false;
        value = list->count();
        return true;
    }

private:
    QPointer<QObject> m_object;
    bool m_owned = false;
};

// Published: ComponentCount, ComponentIndex, DesignInfo, Owner; GetComponent(Index),
// FindComponent(Name).
class TComponentWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& name, QVariant& value) override;
    bool callMember(const QString& name, const QVariantList& args, QVariant& result) override;
};

// A rectangle or a point result (Left, Top, Right, Bottom, TopLeft, BottomRight; X, Y).
class TRectClass : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TRectClass")
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Right MEMBER m_right)
    Q_PROPERTY(int Bottom MEMBER m_bottom)
    Q_PROPERTY(QObject* TopLeft READ TopLeft)
    Q_PROPERTY(QObject* BottomRight READ BottomRight)
public:
    explicit TRectClass(const QRect& rect);
    QObject* TopLeft() const;
    QObject* BottomRight() const;

private:
    int m_left, m_top, m_right, m_bottom;
};
class TPointClass : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TPointClass")
    Q_PROPERTY(int X MEMBER m_x)
    Q_PROPERTY(int Y MEMBER m_y)
public:
    TPointClass(int x, int y) : m_x(x), m_y(y) {}

private:
    int m_x, m_y;
};
class TRectPointWrapper : public TObjectWrapper {};

// A list of texts of a control (a memo's lines, a combo box's items): Count; GetStrings(Index),
// GetObjects(Index), Add(Item), Clear(), Delete(Index), IndexOf(Item).
class TStringsObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TStrings")
public:
    virtual int count() const = 0;
    virtual QString at(int index) const = 0;
    virtual int add(const QString& item) = 0;
    virtual void clear() = 0;
    virtual void remove(int index) = 0;
};
class TStringsWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& name, QVariant& value) override;
    bool callMember(const QString& name, const QVariantList& args, QVariant& result) override;
};

// A collection and its items, for what the controls keep in lists (header sections, status
// panels): Count, GetItems(Index); an item's Index and ID.
class TCollectionObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TCollection")
public:
    virtual int count() const = 0;
    virtual QObject* item(int index) = 0; // a new item object, or nullptr
};
class TCollectionItemObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TCollectionItem")
public:
    explicit TCollectionItemObject(int index) : m_index(index) {}
    int index() const { return m_index; }

private:
    int m_index;
};
class TCollectionWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& name, QVariant& value) override;
    bool callMember(const QString& name, const QVariantList& args, QVariant& result) override;
};
class TCollectionItemWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& name, QVariant& value) override;
};

using WrapperFactory = std::unique_ptr<TObjectWrapper> (*)();
template <typename W> std::unique_ptr<TObjectWrapper> makeWrapper() {
    return std::make_unique<W>();
}

struct TAutoRecord {
    const ClassRef* FClass = nullptr;
    QString wrapperName;
    WrapperFactory FObjWrapper = nullptr;
};

// Ordered so that a class stands ahead of its ancestors; no class twice.
class TClassMap {
public:
    // Before the first entry whose class is the class or one of its ancestors, else at the end;
    // the class itself already there fails with "Class '%s', already in class map".
    void AddClass(const ClassRef* aClass, const QString& wrapperName, WrapperFactory wrapper);
    // The first entry for the class or one of its ancestors, or nullptr.
    const TAutoRecord* FindObjectWrapper(const ClassRef* aClass) const;
    const std::vector<TAutoRecord>& entries() const { return m_entries; }

private:
    std::vector<TAutoRecord> m_entries;
};

// A script's handle on one wrapper, which it owns. The page calls these three asynchronously over
// the web channel; a result that is an object comes back as a new dispatch object (a child of
// this one's root), a failure as a map {"bridgeError": text} that the page's bridge script turns
// into a rejected promise.
class TAutoObjectDispatch : public QObject {
    Q_OBJECT
public:
    TAutoObjectDispatch(std::unique_ptr<TObjectWrapper> wrapper, const TClassMap& map, QObject* parent);
    ~TAutoObjectDispatch() override;

    Q_INVOKABLE QVariant get(const QString& name);
    Q_INVOKABLE QVariant set(const QString& name, const QVariant& value);
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args);

    TObjectWrapper* wrapper() const { return m_wrapper.get(); }
    // Takes the bridge from the page at once: from now on this root and every object it handed
    // out answer nothing but a failure.
    void revoke() { m_revoked = true; }
    bool revoked() const { return m_revoked; }
    // The object-result hook: a QObject* (or a rectangle or point) becomes a dispatch object.
    QVariant wrapResult(const QVariant& value);

    static QVariant failure(const QString& text);
    static bool isFailure(const QVariant& value);

private:
    QObject* root();
    // The failure for this member, or an invalid value when the page may go on.
    QVariant refused(const QString& name);
    std::unique_ptr<TObjectWrapper> m_wrapper;
    const TClassMap& m_map;
    bool m_revoked = false;
};

// Wraps an object found through the map in a new dispatch object under `parent`.
TAutoObjectDispatch* dispatchFor(QObject* object, const TClassMap& map, QObject* parent);

} // namespace platform::browser
