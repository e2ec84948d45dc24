/*
 * Implements the script bridge: a table of named classes with parent chains, a default object
 * model that classifies Qt objects, wrappers that publish members for each class, a class map that
 * picks the most specific wrapper, and a dispatch object answering a page's get, set and call.
 * dispatchFor classifies an object, finds its map entry, makes and connects a fresh wrapper and
 * hands it to a new dispatch object. Every object result passes through wrapResult and becomes
 * another dispatch under the same root, so revoking the root silences them all. Errors thrown
 * inside a member come back as failure maps, never as exceptions.
 */
#include "platform/browser/Automation.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPoint>

namespace platform::browser {

// ---- classes --------------------------------------------------------------------------------------

bool ClassRef::inheritsFrom(const ClassRef* other) const {
    // Starts at this class itself, so a class inherits from itself; a null other is never matched
    // and gives false.
    for (const ClassRef* c = this; c != nullptr; c = c->parent)
        if (c == other)
            return true;
    return false;
}

bool ClassRef::inheritsFrom(const QString& className) const {
    // For example, TForm inherits from "tcomponent": its chain goes TForm, TCustomForm,
    // TScrollingWinControl, TWinControl, TControl, TComponent.
    for (const ClassRef* c = this; c != nullptr; c = c->parent)
        if (c->name.compare(className, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

// Owns every class. byName is keyed by the upper-case name, so look-ups ignore letter case. The
// classes live behind unique_ptr, so a ClassRef* handed out stays valid when the vector
// reallocates.
struct ClassTable {
    QHash<QString, ClassRef*> byName; // upper-case name
    std::vector<std::unique_ptr<ClassRef>> owned;

    // Adding a name that is already there replaces the hash entry, while the old class stays owned
    // and reachable through older pointers; defineClass checks first to avoid this.
    ClassRef* add(const QString& name, const ClassRef* parent) {
        auto ref = std::make_unique<ClassRef>(ClassRef{name, parent});
        ClassRef* raw = ref.get();
        owned.push_back(std::move(ref));
        byName.insert(name.toUpper(), raw);
        return raw;
    }

    ClassTable() {
        // Class, parent: the platform's classes the bridge has wrappers for, and the ones between.
        static const char* const chain[][2] = {
            {"TObject", nullptr},
            {"TPersistent", "TObject"},
            {"TComponent", "TPersistent"},
            {"TControl", "TComponent"},
            {"TWinControl", "TControl"},
            {"TGraphicControl", "TControl"},
            {"TCustomControl", "TWinControl"},
            {"TScrollingWinControl", "TWinControl"},
            {"TCustomForm", "TScrollingWinControl"},
            {"TForm", "TCustomForm"},
            {"TApplication", "TComponent"},
            {"TScreen", "TComponent"},
            {"TTimer", "TComponent"},
            {"TRectClass", "TObject"},
            {"TPointClass", "TObject"},
            {"TCollectionItem", "TPersistent"},
            {"TCollection", "TPersistent"},
            {"TTabSheet", "TWinControl"},
            {"TCustomTabControl", "TWinControl"},
            {"TPageControl", "TCustomTabControl"},
            {"TCustomGrid", "TCustomControl"},
            {"TCustomDrawGrid", "TCustomGrid"},
            {"TDrawGrid", "TCustomDrawGrid"},
            {"TStringGrid", "TDrawGrid"},
            {"TStrings", "TPersistent"},
            {"TCustomTreeView", "TWinControl"},
            {"TTreeView", "TCustomTreeView"},
            {"TTreeNodes", "TPersistent"},
            {"TTreeNode", "TPersistent"},
            {"TCustomListView", "TWinControl"},
            {"TListView", "TCustomListView"},
            {"TListItems", "TPersistent"},
            {"TListItem", "TPersistent"},
            {"THeaderSection", "TCollectionItem"},
            {"THeaderSections", "TCollection"},
            {"TStatusPanel", "TCollectionItem"},
            {"TStatusPanels", "TCollection"},
            {"TMenu", "TComponent"},
            {"TMainMenu", "TMenu"},
            {"TPopupMenu", "TMenu"},
            {"TMenuItem", "TComponent"},
            {"TCustomListBox", "TWinControl"},
            {"TListBox", "TCustomListBox"},
            {"TCheckListBox", "TCustomListBox"},
            {"TTabSet", "TCustomControl"},
            {"TPicture", "TPersistent"},
            {"TGraphic", "TPersistent"},
            {"TBitmap", "TGraphic"},
            {"TCustomEdit", "TWinControl"},
            {"TEdit", "TCustomEdit"},
            {"TCustomMemo", "TCustomEdit"},
            {"TMemo", "TCustomMemo"},
            {"TCustomLabel", "TGraphicControl"},
            {"TLabel", "TCustomLabel"},
            {"TButtonControl", "TWinControl"},
            {"TButton", "TButtonControl"},
            {"TCustomCheckBox", "TButtonControl"},
            {"TCheckBox", "TCustomCheckBox"},
            {"TCustomComboBox", "TWinControl"},
            {"TComboBox", "TCustomComboBox"},
            {"TCustomPanel", "TCustomControl"},
            {"TPanel", "TCustomPanel"},
        };
        // A parent must come in an earlier row than its children: if it came later, byName.value
        // would give nullptr and the child would silently become a root class.
        for (const auto& row : chain)
            add(QString::fromLatin1(row[0]),
                row[1] ? byName.value(QString::fromLatin1(row[1]).toUpper()) : nullptr);
    }
};

ClassTable& classTable() {
    // A function-local static: the table is built on first use, and C++ makes that first
    // construction happen only once.
    static ClassTable table;
    return table;
}

const ObjectModel g_defaultModel;
const ObjectModel* g_model = nullptr;

} // namespace

const ClassRef* classRef(const QString& name) {
    // Upper-casing the name matches the keys of byName, so "tform" and "TForm" find the same
    // class.
    return classTable().byName.value(name.toUpper());
}

const ClassRef* defineClass(const QString& name, const QString& parentName) {
    // An existing name returns the class already defined, and the parentName given is ignored. An
    // unknown parentName gives a null parent, so the new class becomes a root.
    if (const ClassRef* known = classRef(name))
        return known;
    return classTable().add(name, classRef(parentName));
}

const ClassRef* ObjectModel::classOf(QObject* object) const {
    // Checked in order: a "bridgeClass" class info (TRectClass and the other bridge values), then
    // the application object, then TComponent for anything else. A class info naming an unknown
    // class gives nullptr, so no wrapper is found for that object.
    const QMetaObject* meta = object->metaObject();
    const int info = meta->indexOfClassInfo("bridgeClass");
    if (info >= 0)
        return classRef(QString::fromLatin1(meta->classInfo(info).value()));
    if (object == QCoreApplication::instance())
        return classRef(QStringLiteral("TApplication"));
    return classRef(QStringLiteral("TComponent"));
}

QList<QObject*> ObjectModel::components(QObject* object) const {
    // Only direct children that have a name are listed, in child order. GetComponent indices and
    // ComponentIndex depend on this order.
    QList<QObject*> named;
    for (QObject* child : object->children())
        if (!child->objectName().isEmpty())
            named << child;
    return named;
}

bool ObjectModel::isSecret(QObject*) const {
    // The default model treats no object as secret.
    return false;
}

const ObjectModel& objectModel() {
    // g_model is not owned: whoever installs a model keeps it alive while it is installed.
    return g_model != nullptr ? *g_model : g_defaultModel;
}
void setObjectModel(const ObjectModel* model) {
    g_model = model;
}

// ---- wrappers ---------------------------------------------------------------------------------------

TObjectWrapper::~TObjectWrapper() {
    // Only bridge values that had no parent when connected are deleted; the program's own objects
    // never are. If the object is already gone, the QPointer yields null and the delete does
    // nothing.
    if (m_owned)
        delete m_object.data();
}

void TObjectWrapper::Connect(QObject* object) {
    m_object = object;
    // Ownership is decided once, at connect time.
    m_owned = qobject_cast<BridgeValue*>(object) != nullptr && object->parent() == nullptr;
}

bool TObjectWrapper::is(const QString& name, const char* member) {
    return name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0;
}

const ClassRef* TObjectWrapper::wrappedClass() const {
    // The QPointer clears itself when the object is destroyed, so a wrapper of a deleted object
    // has no class and publishes nothing.
    return m_object ? objectModel().classOf(m_object.data()) : nullptr;
}

bool TObjectWrapper::readMember(const QString& name, QVariant& value) {
    const ClassRef* c = wrappedClass();
    if (c == nullptr)
        return false;
    if (is(name, "ClassName")) {
        value = c->name;
        return true;
    }
    if (is(name, "ParentClass")) {
        // A root class such as TObject answers an empty ParentClass.
        value = c->parent != nullptr ? c->parent->name : QString();
        return true;
    }
    return false;
}

bool TObjectWrapper::writeMember(const QString&, const QVariant&) {
    // The base wrapper accepts no write, so a write can only succeed through a wrapper that
    // overrides this.
    return false;
}

bool TObjectWrapper::callMember(const QString& name, const QVariantList& args, QVariant& result) {
    const ClassRef* c = wrappedClass();
    if (c != nullptr && is(name, "InheritsFrom")) {
        // A missing argument reads as an empty name, which no class in the table has, so the
        // answer is false.
        result = c->inheritsFrom(args.value(0).toString());
        return true;
    }
    return false;
}

bool TComponentWrapper::readMember(const QString& name, QVariant& value) {
    QObject* o = wrapped();
    if (o == nullptr)
        return false;
    if (is(name, "ComponentCount")) {
        value = int(objectModel().components(o).size());
    } else if (is(name, "ComponentIndex")) {
        QObject* owner = o->parent();
        // The answer is -1 when the object has no owner, and also when it has no name, because
        // components() leaves out unnamed children.
        value = owner != nullptr ? int(objectModel().components(owner).indexOf(o)) : -1;
    } else if (is(name, "DesignInfo")) {
        value = 0; // no form designer runs inside the program
    } else if (is(name, "Owner")) {
        // Owner is the Qt parent; a parentless object gives a null pointer, which wrapResult
        // passes back as null.
        value = object(o->parent());
    } else {
        return TObjectWrapper::readMember(name, value);
    }
    return true;
}

bool TComponentWrapper::callMember(const QString& name, const QVariantList& args, QVariant& result) {
    QObject* o = wrapped();
    if (o == nullptr)
        return false;
    if (is(name, "GetComponent")) {
        const auto list = objectModel().components(o);
        // A missing index argument reads as 0.
        const int index = args.value(0).toInt();
        if (index < 0 || index >= list.size())
            throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
        result = object(list.at(index));
    } else if (is(name, "FindComponent")) {
        const QString wanted = args.value(0).toString();
        QObject* found = nullptr;
        for (QObject* c : objectModel().components(o))
            if (c->objectName().compare(wanted, Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        result = object(found);
    } else {
        return TObjectWrapper::callMember(name, args, result);
    }
    return true;
}

TRectClass::TRectClass(const QRect& rect)
    : m_left(rect.left()), m_top(rect.top()), m_right(rect.left() + rect.width()),
      m_bottom(rect.top() + rect.height()) {}
QObject* TRectClass::TopLeft() const {
    // Each read makes a new parentless point. When the dispatch wraps it, the point's wrapper owns
    // it and deletes it with the wrapper.
    return new TPointClass(m_left, m_top);
}
QObject* TRectClass::BottomRight() const {
    return new TPointClass(m_right, m_bottom);
}

bool TStringsWrapper::readMember(const QString& name, QVariant& value) {
    // Count is tried first; any other name falls back to ClassName and ParentClass.
    return readCount<TStringsObject>(name, value) || TObjectWrapper::readMember(name, value);
}

namespace {
int checkedIndex(const QVariantList& args, int count) {
    // A missing index reads as 0. An index out of range throws, and answered turns the throw into
    // a failure for the page.
    const int index = args.value(0).toInt();
    if (index < 0 || index >= count)
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    return index;
}
} // namespace

bool TStringsWrapper::callMember(const QString& name, const QVariantList& args, QVariant& result) {
    auto* s = qobject_cast<TStringsObject*>(wrapped());
    if (s == nullptr)
        return TObjectWrapper::callMember(name, args, result);
    if (is(name, "GetStrings")) {
        result = s->at(checkedIndex(args, s->count()));
    } else if (is(name, "GetObjects")) {
        // The index is still checked, so an out-of-range GetObjects fails just as GetStrings does.
        checkedIndex(args, s->count());
        result = object(nullptr); // the controls keep no objects beside their texts
    } else if (is(name, "Add")) {
        result = s->add(args.value(0).toString());
    } else if (is(name, "Clear")) {
        s->clear();
    } else if (is(name, "Delete")) {
        s->remove(checkedIndex(args, s->count()));
    } else if (is(name, "IndexOf")) {
        int found = -1;
        // Finds the first text equal to the argument, ignoring case, or -1 when there is none.
        for (int i = 0; i < s->count() && found < 0; ++i)
            if (s->at(i).compare(args.value(0).toString(), Qt::CaseInsensitive) == 0)
                found = i;
        result = found;
    } else {
        return TObjectWrapper::callMember(name, args, result);
    }
    return true;
}

bool TCollectionWrapper::readMember(const QString& name, QVariant& value) {
    return readCount<TCollectionObject>(name, value) || TObjectWrapper::readMember(name, value);
}

bool TCollectionWrapper::callMember(const QString& name, const QVariantList& args, QVariant& result) {
    auto* c = qobject_cast<TCollectionObject*>(wrapped());
    if (c != nullptr && is(name, "GetItems")) {
        // item() may return nullptr, which comes back to the page as a null object.
        result = object(c->item(checkedIndex(args, c->count())));
        return true;
    }
    return TObjectWrapper::callMember(name, args, result);
}

bool TCollectionItemWrapper::readMember(const QString& name, QVariant& value) {
    auto* item = qobject_cast<TCollectionItemObject*>(wrapped());
    if (item != nullptr && (is(name, "Index") || is(name, "ID"))) {
        // Index and ID both answer the item's position.
        value = item->index();
        return true;
    }
    return TObjectWrapper::readMember(name, value);
}

// ---- class map --------------------------------------------------------------------------------------

void TClassMap::AddClass(const ClassRef* aClass, const QString& wrapperName, WrapperFactory wrapper) {
    // Inserts before the first entry whose class is aClass or one of its ancestors. For example,
    // with [TForm, TComponent], adding TWinControl skips TForm and goes before TComponent, giving
    // [TForm, TWinControl, TComponent]. Because a class always stands ahead of its ancestors, a
    // class already in the map is met before any of them, so the duplicate check catches it.
    // aClass must not be null.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!aClass->inheritsFrom(it->FClass))
            continue;
        if (it->FClass == aClass)
            throw Error(QStringLiteral("Class '%1', already in class map").arg(aClass->name));
        m_entries.insert(it, TAutoRecord{aClass, wrapperName, wrapper});
        return;
    }
    m_entries.push_back(TAutoRecord{aClass, wrapperName, wrapper});
}

const TAutoRecord* TClassMap::FindObjectWrapper(const ClassRef* aClass) const {
    // Thanks to the ordering, the first match is the most specific wrapper. A null class finds
    // nothing.
    for (const TAutoRecord& entry : m_entries)
        if (aClass != nullptr && aClass->inheritsFrom(entry.FClass))
            return &entry;
    return nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------------------

namespace {

QMetaProperty propertyOf(QObject* o, const QString& name) {
    const QMetaObject* meta = o->metaObject();
    // The scan covers inherited properties too, because propertyCount counts the superclasses. It
    // returns an invalid property when no name matches.
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return meta->property(i);
    return {};
}

// A public invokable method or slot of that name, of any arity.
bool hasMethod(QObject* o, const QString& name) {
    const QMetaObject* meta = o->metaObject();
    // methodCount includes inherited methods, so slots such as close or deleteLater from base
    // classes count. Signals and non-public methods do not count.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if ((m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot) &&
            m.access() == QMetaMethod::Public &&
            name.compare(QLatin1String(m.name()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The wrappers' own methods that change something: known, and refused.
constexpr const char* kChanging[] = {"Add",       "Clear",          "Delete", "SetChecked", "SetState",
                                     "SetHeader", "SetItemEnabled", "Click",  "Expand"};

QString notFound(const QString& name) {
    return QStringLiteral("'%1' is not defined").arg(name);
}

template <size_t N> bool listed(const char* const (&list)[N], const QString& name) {
    for (const char* member : list)
        if (name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TAutoObjectDispatch::TAutoObjectDispatch(std::unique_ptr<TObjectWrapper> wrapper, const TClassMap& map,
                                         QObject* parent)
    : QObject(parent), m_wrapper(std::move(wrapper)), m_map(map) {}

TAutoObjectDispatch::~TAutoObjectDispatch() = default;

QVariant TAutoObjectDispatch::failure(const QString& text) {
    // A page tells a failure apart from a normal result only by this one-key map.
    return QVariantMap{{QStringLiteral("bridgeError"), text}};
}

bool TAutoObjectDispatch::isFailure(const QVariant& value) {
    return value.metaType().id() == QMetaType::QVariantMap &&
           value.toMap().contains(QStringLiteral("bridgeError"));
}

QObject* TAutoObjectDispatch::root() {
    QObject* r = this;
    // Climbs while the parent is a dispatch object. Since wrapResult parents new objects to
    // root(), every dispatch handed out hangs directly under the first one.
    while (qobject_cast<TAutoObjectDispatch*>(r->parent()) != nullptr)
        r = r->parent();
    return r;
}

QVariant TAutoObjectDispatch::refused(const QString& name) {
    auto* r = qobject_cast<TAutoObjectDispatch*>(root());
    // Revocation is checked on this object and on its root, so revoking the root alone shuts every
    // object it handed out. Secrecy is checked only after that.
    if (m_revoked || (r != nullptr && r->m_revoked))
        return failure(QStringLiteral("The bridge is closed"));
    QObject* o = m_wrapper->wrapped();
    if (o != nullptr && objectModel().isSecret(o))
        return failure(QStringLiteral("'%1' is not available").arg(name));
    return {};
}

TAutoObjectDispatch* dispatchFor(QObject* object, const TClassMap& map, QObject* parent) {
    const TAutoRecord* entry = map.FindObjectWrapper(objectModel().classOf(object));
    // A class that is unknown, or that has no mapped ancestor, gives no dispatch object. Each call
    // makes a fresh wrapper for the object.
    if (entry == nullptr)
        return nullptr;
    auto wrapper = entry->FObjWrapper();
    wrapper->Connect(object);
    return new TAutoObjectDispatch(std::move(wrapper), map, parent);
}

QVariant TAutoObjectDispatch::wrapResult(const QVariant& value) {
    QObject* object = nullptr;
    // A QRect or QPoint becomes a new parentless bridge value, a QObject pointer is wrapped as it
    // is, and any other value goes back unchanged.
    if (value.metaType().id() == QMetaType::QRect)
        object = new TRectClass(value.toRect());
    else if (value.metaType().id() == QMetaType::QPoint)
        object = new TPointClass(value.toPoint().x(), value.toPoint().y());
    else if (value.metaType().flags() & QMetaType::PointerToQObject)
        object = value.value<QObject*>();
    else
        return value;
    if (object == nullptr)
        return QVariant::fromValue<QObject*>(nullptr);
    TAutoObjectDispatch* d = dispatchFor(object, m_map, root());
    // No wrapper took ownership, so a parentless bridge value made for this result is deleted
    // here; the program's own objects are left alone.
    if (d == nullptr) {
        if (qobject_cast<BridgeValue*>(object) != nullptr && object->parent() == nullptr)
            delete object;
        return failure(QStringLiteral("No wrapper for this object"));
    }
    // Each object result makes a new dispatch child of the root, which stays until the root is
    // destroyed.
    return QVariant::fromValue<QObject*>(d);
}

namespace {
// A member's answer to a page: the refusal when there is one, else the body's; whatever the body
// throws becomes a failure, never an exception into the engine.
template <typename Body> QVariant answered(const QVariant& refusal, Body body) {
    // A refusal returns before the body runs, so a refused read never creates objects as a side
    // effect.
    if (refusal.isValid())
        return refusal;
    try {
        return body();
    } catch (const std::exception& e) {
        return TAutoObjectDispatch::failure(platform::errorText(e));
    }
}
} // namespace

QVariant TAutoObjectDispatch::get(const QString& name) {
    return answered(refused(name), [&]() -> QVariant {
        QVariant value;
        // Tried in order: the wrapper's own members, then readable Qt properties, then named
        // components. For example, get("Left") on a rectangle misses the wrapper's members and is
        // answered by the Left property.
        if (m_wrapper->readMember(name, value))
            return wrapResult(value);
        QObject* o = m_wrapper->wrapped();
        if (o != nullptr) {
            const QMetaProperty p = propertyOf(o, name);
            if (p.isValid() && p.isReadable())
                return wrapResult(p.read(o));
            for (QObject* c : objectModel().components(o))
                if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    return wrapResult(QVariant::fromValue(c));
        }
        return failure(notFound(name));
    });
}

QVariant TAutoObjectDispatch::set(const QString& name, const QVariant& value) {
    return answered(refused(name), [&]() -> QVariant {
        // Both conditions must hold: the name must be in kBridgeWritable, and the wrapper must
        // accept the write.
        if (listed(kBridgeWritable, name) && m_wrapper->writeMember(name, value))
            return true;
        // Read-only for pages. No member is looked up to tell a missing one from a refused one:
        // some reads make objects.
        return failure(QStringLiteral("'%1' cannot be written").arg(name));
    });
}

QVariant TAutoObjectDispatch::call(const QString& name, const QVariantList& args) {
    return answered(refused(name), [&]() -> QVariant {
        QVariant result;
        // Only allowed names reach the wrapper, and the wrapper may still decline them.
        if (listed(kBridgeCallable, name) && m_wrapper->callMember(name, args, result))
            return wrapResult(result);
        // Only reading methods: the object's own slots and the wrappers' changing methods are
        // refused; a name nobody has is unknown.
        QObject* o = m_wrapper->wrapped();
        // A changing wrapper method, or any public slot or invokable method of the object (close
        // on a form, for example), is reported as refused instead of unknown.
        if (listed(kChanging, name) || (o != nullptr && hasMethod(o, name)))
            return failure(QStringLiteral("'%1' cannot be called").arg(name));
        return failure(notFound(name));
    });
}

} // namespace platform::browser
