/*
 * Exposes the program's Qt widgets to the automation bridge under the class names of a form-based
 * component model. WidgetModel decides which class a QObject carries and which named objects it
 * lists as components; automationClassMap pairs each class with a wrapper factory. Each wrapper
 * answers readMember, writeMember and callMember for the names it knows and hands any other name
 * to its base wrapper. Tree nodes, list rows, header sections and pictures, which are not
 * QObjects, get small BridgeValue objects made per request that watch their control through a
 * QPointer. The first call to automationClassMap installs the object model, and
 * setApplicationMainForm supplies the form behind Application.MainForm and Handle.
 */
#include "platform/browser/widgets/AutomationWidgets.h"

#include "platform/Error.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace platform::browser {

namespace {

// Set by setApplicationMainForm; being a QPointer, it turns null when that form is destroyed, and
// Application.Handle then reads 0.
QPointer<QWidget> g_mainForm;

// Looks up a class by its Latin-1 name through classRef; most class names used in this file go
// through here.
const ClassRef* cls(const char* name) {
    return classRef(QString::fromLatin1(name));
}
// A missing argument reads as 0, because QVariantList::value past the end gives an invalid
// QVariant whose toInt is 0.
int argInt(const QVariantList& args, int i) {
    return args.value(i).toInt();
}
// Accepts only 0..count-1; with count 0 every index throws, and the message carries the rejected
// index.
void checkIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// A window counts as a form unless it is a popup or tooltip (so a shown QMenu never is) or has one
// of Qt's own qt_-prefixed object names.
bool isForm(const QWidget* w) {
    return w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) &&
           !w->objectName().startsWith(QLatin1String("qt_"));
}

// Only named forms count, in the order QApplication::topLevelWidgets gives; Screen.FormCount and
// Screen.GetForm each rebuild this list, so an index from one matches the other only while no form
// opens or closes between the calls.
QList<QWidget*> forms() {
    QList<QWidget*> list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isForm(w) && !w->objectName().isEmpty())
            list << w;
    return list;
}

// The screen: the program's forms (Screen.FormCount, Screen.GetForm).
class ScreenObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TScreen")
};

// Created on the first request and then reused; if it is ever deleted the QPointer turns null and
// the next call makes a fresh one.
ScreenObject* screenObject() {
    static QPointer<ScreenObject> screen;
    if (!screen)
        screen = new ScreenObject; // kept until the end, like the platform's screen
    return screen;
}

// Texts kept by a control, as a string list.
class ItemTexts : public TStringsObject {
public:
    // The five callbacks that reach the control's items; they capture the control pointer raw, so
    // ItemTexts calls them only while m_owner still points at a live object.
    struct Ops {
        std::function<int()> count;
        std::function<QString(int)> at;
        std::function<int(const QString&)> add;
        std::function<void()> clear;
        std::function<void(int)> remove;
    };
    ItemTexts(QObject* owner, Ops ops) : m_owner(owner), m_ops(std::move(ops)) {}
    // Every operation checks m_owner first: once the owner is destroyed, count gives 0, at an
    // empty string, add -1, and clear and remove do nothing.
    int count() const override { return m_owner ? m_ops.count() : 0; }
    QString at(int i) const override { return m_owner ? m_ops.at(i) : QString(); }
    int add(const QString& s) override { return m_owner ? m_ops.add(s) : -1; }
    void clear() override {
        if (m_owner)
            m_ops.clear();
    }
    void remove(int i) override {
        if (m_owner)
            m_ops.remove(i);
    }

private:
    QPointer<QObject> m_owner;
    Ops m_ops;
};

// Lines are recomputed from toPlainText on each call. An empty memo counts 0 lines although
// splitting its text would give one empty string; add appends a paragraph and returns the new last
// index, so for text "a\nb" adding "c" gives 2.
ItemTexts* memoLines(QPlainTextEdit* memo) {
    auto lines = [memo] { return memo->toPlainText().split(QLatin1Char('\n')); };
    return new ItemTexts(memo, {[=] { return memo->toPlainText().isEmpty() ? 0 : int(lines().size()); },
                                [=](int i) { return lines().value(i); },
                                [=](const QString& s) {
                                    memo->appendPlainText(s);
                                    return int(lines().size()) - 1;
                                },
                                [=] { memo->clear(); },
                                [=](int i) {
                                    // Removing rewrites the whole text from the remaining lines,
                                    // joined again with newlines.
                                    QStringList l = lines();
                                    l.removeAt(i);
                                    memo->setPlainText(l.join(QLatin1Char('\n')));
                                }});
}

// Tab captions of a tab widget; add creates an empty page widget and returns the tab index addTab
// gives, while clear and remove delete page widgets, which takes their tabs away with them.
ItemTexts* tabTexts(QTabWidget* tabs) {
    return new ItemTexts(tabs, {[=] { return tabs->count(); }, [=](int i) { return tabs->tabText(i); },
                                [=](const QString& s) { return tabs->addTab(new QWidget, s); },
                                [=] {
                                    // Always deletes page 0, since each deletion shifts the
                                    // remaining tabs down by one, until none remain.
                                    while (tabs->count() > 0)
                                        delete tabs->widget(0);
                                },
                                [=](int i) { delete tabs->widget(i); }});
}

ItemTexts* rowTexts(QTreeWidgetItem* item, QTreeWidget* tree) {
    // A list item's sub-items: the texts of its columns after the first.
    return new ItemTexts(tree, {[=] { return item->columnCount() > 1 ? item->columnCount() - 1 : 0; },
                                [=](int i) { return item->text(i + 1); },
                                [=](const QString& s) {
                                    // The text goes into the next column after the last, and the
                                    // sub-item index is that column minus one: an item with
                                    // columns 0 to 2 writes column 3 and returns 2.
                                    const int col = item->columnCount();
                                    item->setText(col, s);
                                    return col - 1;
                                },
                                [=] {
                                    // Runs from the last column down to 1, leaving the caption in
                                    // column 0 untouched.
                                    for (int c = item->columnCount() - 1; c >= 1; --c)
                                        item->setText(c, QString());
                                },
                                [=](int i) { item->setText(i + 1, QString()); }});
}

// Tree nodes and list items are not Qt objects: each result is an object of its own that keeps
// the item while its control lives.
class TreeNodeObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TTreeNode")
public:
    // The tree is held through a QPointer and the item raw; alive hands out the item only while
    // the tree still exists.
    TreeNodeObject(QTreeWidget* tree, QTreeWidgetItem* item) : tree(tree), item(item) {}
    QTreeWidgetItem* alive() const { return tree ? item : nullptr; }
    QPointer<QTreeWidget> tree;
    QTreeWidgetItem* item;
};
// A tree view's Items collection; it keeps only the tree and walks it afresh on each call.
class TreeNodesObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TTreeNodes")
public:
    explicit TreeNodesObject(QTreeWidget* tree) : tree(tree) {}
    QPointer<QTreeWidget> tree;
};
// The same pattern for a list view row: the list is watched, the row pointer is kept as given.
class ListItemObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TListItem")
public:
    ListItemObject(QTreeWidget* list, QTreeWidgetItem* item) : list(list), item(item) {}
    QTreeWidgetItem* alive() const { return list ? item : nullptr; }
    QPointer<QTreeWidget> list;
    QTreeWidgetItem* item;
};
// A list view's Items collection, holding only the list.
class ListItemsObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TListItems")
public:
    explicit ListItemsObject(QTreeWidget* list) : list(list) {}
    QPointer<QTreeWidget> list;
};

// A grid's column headers: a collection of header sections.
class HeaderSectionObject : public TCollectionItemObject {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "THeaderSection")
public:
    // One header section, identified by the index passed to TCollectionItemObject; every read asks
    // the header again.
    HeaderSectionObject(QHeaderView* header, int index) : TCollectionItemObject(index), header(header) {}
    QPointer<QHeaderView> header;
};
class HeaderSectionsObject : public TCollectionObject {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "THeaderSections")
public:
    explicit HeaderSectionsObject(QHeaderView* header) : header(header) {}
    int count() const override { return header ? header->count() : 0; }
    // Each call makes a new section object; nothing is cached, and a vanished header gives no item
    // at all.
    QObject* item(int index) override { return header ? new HeaderSectionObject(header, index) : nullptr; }
    QPointer<QHeaderView> header;
};

// A label's picture and its bitmap.
class PictureObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TPicture")
public:
    // Holds the pixmap as it was when Picture was read; later changes to the label do not reach
    // it.
    explicit PictureObject(const QPixmap& pixmap) : pixmap(pixmap) {}
    QPixmap pixmap;
};
class BitmapObject : public BridgeValue {
    Q_OBJECT
    Q_CLASSINFO("bridgeClass", "TBitmap")
public:
    explicit BitmapObject(const QPixmap& pixmap) : pixmap(pixmap) {}
    QPixmap pixmap;
};

// Pre-order position over the whole tree.
QTreeWidgetItem* nthItem(QTreeWidget* tree, int n) {
    int seen = 0;
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it, ++seen)
        if (seen == n)
            return *it;
    return nullptr;
}
// Counts every item the iterator visits, at any depth, with the same numbering nthItem uses.
int itemCount(QTreeWidget* tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

// ---- the object model ------------------------------------------------------------------------------

class WidgetModel : public ObjectModel {
public:
    // Chooses the class from the Qt type, testing specific types before general ones: QCheckBox
    // before QAbstractButton, QTableWidget before QTableView. Objects declaring a bridgeClass, the
    // application and non-widget objects of other types keep the base model's answer; a widget
    // matching nothing becomes a TPanel.
    const ClassRef* classOf(QObject* o) const override {
        if (o->metaObject()->indexOfClassInfo("bridgeClass") >= 0 || o == QCoreApplication::instance())
            return ObjectModel::classOf(o);
        if (qobject_cast<QMenu*>(o))
            return cls("TPopupMenu");
        if (qobject_cast<QMenuBar*>(o))
            return cls("TMainMenu");
        if (qobject_cast<QAction*>(o))
            return cls("TMenuItem");
        if (qobject_cast<QTimer*>(o))
            return cls("TTimer");
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr)
            return ObjectModel::classOf(o);
        if (isForm(w)) {
            // A form of the program is its own class (TfrmAnaForm); any other window is a TForm.
            const QString own = QString::fromLatin1(w->metaObject()->className());
            // Only a meta class name that starts with T and has no namespace separator becomes a
            // class of its own under TForm; a form class named ns::TfrmX or MainWindow falls back
            // to plain TForm.
            if (own.startsWith(QLatin1Char('T')) && !own.contains(QLatin1Char(':')))
                return defineClass(own, QStringLiteral("TForm"));
            return cls("TForm");
        }
        if (qobject_cast<QTabWidget*>(o))
            return cls("TPageControl");
        // A widget whose parent is a QStackedWidget inside a QTabWidget is taken as a tab page,
        // the same shape tabWidgetOf walks up through.
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            stack != nullptr && qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
            return cls("TTabSheet");
        if (qobject_cast<QTabBar*>(o))
            return cls("TTabSet");
        if (qobject_cast<QTableWidget*>(o))
            return cls("TStringGrid");
        if (qobject_cast<QTableView*>(o))
            return cls("TDrawGrid");
        if (auto* tree = qobject_cast<QTreeWidget*>(o))
            // A flat list of rows with columns is the list view; one with branches the tree view.
            return tree->rootIsDecorated() ? cls("TTreeView") : cls("TListView");
        if (auto* list = qobject_cast<QListWidget*>(o)) {
            // Only the first item decides: a list whose first item is user-checkable is a
            // TCheckListBox, and an empty list is a TListBox, so the same widget can change class
            // once it is filled.
            const bool checks = list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
            return checks ? cls("TCheckListBox") : cls("TListBox");
        }
        if (qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o))
            return cls("TMemo");
        if (qobject_cast<QLineEdit*>(o))
            return cls("TEdit");
        if (qobject_cast<QComboBox*>(o))
            return cls("TComboBox");
        if (qobject_cast<QCheckBox*>(o))
            return cls("TCheckBox");
        if (qobject_cast<QAbstractButton*>(o))
            return cls("TButton");
        if (qobject_cast<QLabel*>(o))
            return cls("TLabel");
        return cls("TPanel");
    }

    // Any line edit not in Normal echo mode counts as secret (Password, NoEcho and
    // PasswordEchoOnEdit alike); every other object is not.
    bool isSecret(QObject* o) const override {
        auto* edit = qobject_cast<QLineEdit*>(o);
        return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
    }

    // Three scopes: the application lists the named forms; a form lists every named descendant at
    // any depth, widgets included; any other object lists only its direct named children that are
    // not widgets. Names starting with qt_ are Qt's own and are left out.
    QList<QObject*> components(QObject* o) const override {
        QList<QObject*> list;
        auto named = [](QObject* c) {
            return !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_"));
        };
        if (o == QCoreApplication::instance()) {
            for (QWidget* f : forms())
                list << f;
            return list;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && isForm(w)) {
            for (QObject* c : w->findChildren<QObject*>())
                if (named(c))
                    list << c;
            return list;
        }
        for (QObject* c : o->children())
            if (named(c) && !c->isWidgetType())
                list << c;
        return list;
    }
};

// ---- wrappers --------------------------------------------------------------------------------------

class TApplicationWrapper : public TComponentWrapper {
public:
    // Accepts only the QCoreApplication instance, so the members read below describe the running
    // application; a null object is refused the same way.
    void Connect(QObject* o) override {
        if (o == nullptr || o != QCoreApplication::instance())
            throw Error(QStringLiteral(
                "Automation wrapper for the Application can only be created with a TApplication"));
        TComponentWrapper::Connect(o);
    }
    // Handle gives the main form's native window id, or 0 when no form is set or it has been
    // destroyed; reading winId can make the form native.
    bool readMember(const QString& n, QVariant& v) override {
        if (is(n, "Handle"))
            v = g_mainForm ? qulonglong(g_mainForm->winId()) : qulonglong(0);
        else if (is(n, "MainForm"))
            v = object(g_mainForm.data());
        else if (is(n, "ExeName"))
            v = QCoreApplication::applicationFilePath();
        else if (is(n, "Screen"))
            v = object(screenObject());
        else
            return TComponentWrapper::readMember(n, v);
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        if (!is(n, "GetObjFromHandle"))
            return TComponentWrapper::callMember(n, a, r);
        // Maps a native window id back to its widget through QWidget::find; an id with no widget
        // gives a null pointer, which goes to object as it is.
        r = object(QWidget::find(WId(a.value(0).toULongLong())));
        return true;
    }
};

// Reads the text each control type shows, trying line edit, button, label, combo box, plain and
// rich text edit in turn; a rich text edit answers with plain text, and any other widget with its
// window title.
QString controlText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return w->windowTitle();
}

// Tests the types in the same order as controlText so a written Text is read back from the same
// place; for a combo box this sets the current text, which on a non-editable box only selects a
// matching item.
void setControlText(QWidget* w, const QString& s) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(s);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(s);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(s);
    else
        w->setWindowTitle(s);
}

// Members shared by all visual controls, read and written on the widget itself; when the wrapped
// object is not a widget, reads go to the base wrapper and writes fail.
class TControlWrapper : public TComponentWrapper {
public:
    QWidget* widget() const { return qobject_cast<QWidget*>(wrapped()); }
    bool readMember(const QString& n, QVariant& v) override {
        QWidget* w = widget();
        if (w == nullptr)
            return TComponentWrapper::readMember(n, v);
        if (is(n, "Enabled"))
            v = w->isEnabled();
        else if (is(n, "Parent"))
            v = object(w->parentWidget());
        else if (is(n, "Text"))
            v = controlText(w);
        else if (is(n, "Visible"))
            v = w->isVisible();
        else if (auto* image = qobject_cast<QLabel*>(w); image != nullptr && is(n, "Picture"))
            v = object(new PictureObject(image->pixmap())); // an image control's published Picture
        else
            return TComponentWrapper::readMember(n, v);
        return true;
    }
    bool writeMember(const QString& n, const QVariant& v) override {
        QWidget* w = widget();
        if (w == nullptr)
            return false;
        if (is(n, "Enabled"))
            w->setEnabled(v.toBool());
        else if (is(n, "Text"))
            setControlText(w, v.toString());
        else if (is(n, "Visible"))
            w->setVisible(v.toBool());
        else
            return TComponentWrapper::writeMember(n, v);
        return true;
    }
};

// Direct child widgets only, in Qt's stacking order, where a raised widget moves to the end;
// ControlCount, GetControls and ControlAtPos all use this one list.
QList<QWidget*> childControls(QWidget* w) {
    return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

class TWinControlWrapper : public TControlWrapper {
public:
    // Handle reads winId, which makes the widget native if it was not, while HandleAllocated below
    // only looks at internalWinId and so creates nothing.
    bool readMember(const QString& n, QVariant& v) override {
        QWidget* w = widget();
        if (w != nullptr && is(n, "Handle"))
            v = qulonglong(w->winId());
        else if (w != nullptr && is(n, "ControlCount"))
            v = int(childControls(w).size());
        else
            return TControlWrapper::readMember(n, v);
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        QWidget* w = widget();
        if (w == nullptr)
            return TControlWrapper::callMember(n, a, r);
        if (is(n, "ControlAtPos")) {
            // The direct child at the point, disabled ones included, windowed ones (everything
            // but the graphic controls) not.
            QObject* found = nullptr;
            const QPoint p(argInt(a, 0), argInt(a, 1));
            const auto children = childControls(w);
            // Walks from the last child backward so the topmost one wins where controls overlap;
            // the point is in the parent's coordinates, as geometry is. A hidden child never
            // matches.
            for (auto it = children.rbegin(); it != children.rend() && found == nullptr; ++it)
                if ((*it)->isVisible() && (*it)->geometry().contains(p) &&
                    widgetObjectModel().classOf(*it)->inheritsFrom(cls("TGraphicControl")))
                    found = *it;
            r = object(found);
        } else if (is(n, "GetControls")) {
            const auto children = childControls(w);
            // The index is checked against the same list it is read from, so any index that passes
            // is in range.
            checkIndex(argInt(a, 0), int(children.size()));
            r = object(children.at(argInt(a, 0)));
        } else if (is(n, "HandleAllocated")) {
            r = w->internalWinId() != 0;
        } else {
            return TControlWrapper::callMember(n, a, r);
        }
        return true;
    }
};

class TScreenWrapper : public TComponentWrapper {
public:
    // FormCount and GetForm read forms afresh on each call, so indexes follow the current set of
    // named top-level windows.
    bool readMember(const QString& n, QVariant& v) override {
        if (!is(n, "FormCount"))
            return TComponentWrapper::readMember(n, v);
        v = int(forms().size());
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        if (!is(n, "GetForm"))
            return TComponentWrapper::callMember(n, a, r);
        const auto list = forms();
        checkIndex(argInt(a, 0), int(list.size()));
        r = object(list.at(argInt(a, 0)));
        return true;
    }
};

// Goes up two parents, page to stack to tab widget; any other shape, or a null page, gives
// nullptr.
QTabWidget* tabWidgetOf(QWidget* page) {
    auto* stack = page != nullptr ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

class TTabSheetWrapper : public TWinControlWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        QTabWidget* tabs = tabWidgetOf(widget());
        if (tabs == nullptr || !is(n, "TabIndex"))
            return TWinControlWrapper::readMember(n, v);
        // The position among the tabs shown; a hidden tab has none.
        const int index = tabs->indexOf(widget());
        // Counts the visible tabs before it: with tabs A, hidden B and C, C reads 1 and B reads
        // -1.
        int visible = -1;
        if (tabs->isTabVisible(index)) {
            visible = 0;
            for (int i = 0; i < index; ++i)
                visible += tabs->isTabVisible(i) ? 1 : 0;
        }
        v = visible;
        return true;
    }
};

class TCustomTabControlWrapper : public TWinControlWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* tabs = qobject_cast<QTabWidget*>(wrapped());
        if (tabs == nullptr || !is(n, "Tabs"))
            return TWinControlWrapper::readMember(n, v);
        // Each read gives a new string list object bound to this tab widget through ItemTexts'
        // QPointer.
        v = object(tabTexts(tabs));
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* tabs = qobject_cast<QTabWidget*>(wrapped());
        if (tabs == nullptr || !is(n, "GetTabRect"))
            return TWinControlWrapper::callMember(n, a, r);
        checkIndex(argInt(a, 0), tabs->count());
        // The rectangle comes from the tab bar, in the tab bar's own coordinates.
        r = tabs->tabBar()->tabRect(argInt(a, 0));
        return true;
    }
};

class TCustomGridWrapper : public TWinControlWrapper {
public:
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* grid = qobject_cast<QTableView*>(wrapped());
        if (grid == nullptr || !is(n, "GetCellRect"))
            return TWinControlWrapper::callMember(n, a, r);
        // Arguments come as column then row and are swapped into the model's row, column order:
        // GetCellRect(2, 5) reads row 5, column 2. A grid without a model, or a cell outside it,
        // gives an empty QRect.
        const QModelIndex cell =
            grid->model() ? grid->model()->index(argInt(a, 1), argInt(a, 0)) : QModelIndex();
        r = cell.isValid() ? grid->visualRect(cell) : QRect();
        return true;
    }
};

class TStringGridWrapper : public TCustomGridWrapper {
public:
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* grid = qobject_cast<QTableView*>(wrapped());
        if (grid == nullptr || !is(n, "GetCells"))
            return TCustomGridWrapper::callMember(n, a, r);
        const QModelIndex cell =
            grid->model() ? grid->model()->index(argInt(a, 1), argInt(a, 0)) : QModelIndex();
        // An invalid index, from a missing model or a cell out of range, gives an empty string
        // because its data is an invalid QVariant.
        r = cell.data(Qt::DisplayRole).toString();
        return true;
    }
};

class TCustomTreeViewWrapper : public TWinControlWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* tree = qobject_cast<QTreeWidget*>(wrapped());
        // Selected is the current item, not the selection set; a tree with no current item gives
        // no node object.
        if (tree != nullptr && is(n, "Selected"))
            v = object(tree->currentItem() ? new TreeNodeObject(tree, tree->currentItem()) : nullptr);
        else if (tree != nullptr && is(n, "Items")) // the tree view's own published Items
            v = object(new TreeNodesObject(tree));
        else
            return TWinControlWrapper::readMember(n, v);
        return true;
    }
};

class TTreeNodesWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* nodes = qobject_cast<TreeNodesObject*>(wrapped());
        if (nodes == nullptr || !nodes->tree || !is(n, "Count"))
            return TObjectWrapper::readMember(n, v);
        // Count and GetItem number all nodes in pre-order across the whole tree, not only the top
        // level.
        v = itemCount(nodes->tree);
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* nodes = qobject_cast<TreeNodesObject*>(wrapped());
        if (nodes == nullptr || !nodes->tree || !is(n, "GetItem"))
            return TObjectWrapper::callMember(n, a, r);
        QTreeWidgetItem* item = nthItem(nodes->tree, argInt(a, 0));
        // nthItem gives nullptr for any bad index, turned here into the same error checkIndex
        // throws elsewhere.
        if (item == nullptr)
            throw Error(QStringLiteral("List index out of bounds (%1)").arg(argInt(a, 0)));
        r = object(new TreeNodeObject(nodes->tree, item));
        return true;
    }
};

// Depth from the top: a top-level item is 0, its child 1, a grandchild 2.
int level(QTreeWidgetItem* item) {
    int l = 0;
    for (QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent())
        ++l;
    return l;
}

class TTreeNodeWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* node = qobject_cast<TreeNodeObject*>(wrapped());
        QTreeWidgetItem* item = node ? node->alive() : nullptr;
        // A node whose tree is gone is handed to the base wrapper, so item is never touched then.
        if (item == nullptr)
            return TObjectWrapper::readMember(n, v);
        if (is(n, "Count"))
            v = item->childCount();
        else if (is(n, "Text"))
            v = item->text(0);
        else if (is(n, "SelectedIndex"))
            v = -1; // the program's trees show no pictures
        else if (is(n, "Selected"))
            v = item->isSelected();
        else if (is(n, "Expanded"))
            v = item->isExpanded();
        else if (is(n, "HasChildren"))
            v = item->childCount() > 0;
        else if (is(n, "IsVisible")) {
            // A node is visible only when it is not hidden and every ancestor is expanded and not
            // hidden; the loop stops at the first ancestor that fails.
            bool shown = !item->isHidden();
            for (QTreeWidgetItem* p = item->parent(); p != nullptr && shown; p = p->parent())
                shown = p->isExpanded() && !p->isHidden();
            v = shown;
        } else if (is(n, "Index"))
            v = item->parent() ? item->parent()->indexOfChild(item) : node->tree->indexOfTopLevelItem(item);
        else if (is(n, "Focused"))
            v = node->tree->currentItem() == item;
        else if (is(n, "Level"))
            v = level(item);
        else
            return TObjectWrapper::readMember(n, v);
        return true;
    }
    bool writeMember(const QString& n, const QVariant& v) override {
        auto* node = qobject_cast<TreeNodeObject*>(wrapped());
        QTreeWidgetItem* item = node ? node->alive() : nullptr;
        // A node whose tree is gone, or any member not listed here, returns false without asking
        // the base wrapper.
        if (item == nullptr)
            return false;
        if (is(n, "Text"))
            item->setText(0, v.toString());
        else if (is(n, "Selected"))
            item->setSelected(v.toBool());
        else if (is(n, "Expanded"))
            item->setExpanded(v.toBool());
        else if (is(n, "Focused")) {
            // Focused can only be turned on; writing false leaves the current item as it is.
            if (v.toBool())
                node->tree->setCurrentItem(item);
        } else
            return false;
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* node = qobject_cast<TreeNodeObject*>(wrapped());
        QTreeWidgetItem* item = node ? node->alive() : nullptr;
        if (item == nullptr)
            return TObjectWrapper::callMember(n, a, r);
        if (is(n, "GetItem")) {
            // Unlike Items.GetItem, this indexes only the node's direct children.
            checkIndex(argInt(a, 0), item->childCount());
            r = object(new TreeNodeObject(node->tree, item->child(argInt(a, 0))));
        } else if (is(n, "Expand")) {
            // With a true first argument the expansion recurses into every descendant; with false
            // or no argument only this node opens. The std::function lets the lambda call itself.
            std::function<void(QTreeWidgetItem*)> expand = [&](QTreeWidgetItem* i) {
                i->setExpanded(true);
                if (a.value(0).toBool())
                    for (int c = 0; c < i->childCount(); ++c)
                        expand(i->child(c));
            };
            expand(item);
        } else {
            return TObjectWrapper::callMember(n, a, r);
        }
        return true;
    }
};

class TCustomListViewWrapper : public TWinControlWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* list = qobject_cast<QTreeWidget*>(wrapped());
        if (list == nullptr || !is(n, "Items")) // the list view's own published Items
            return TWinControlWrapper::readMember(n, v);
        // Each read makes a new ListItemsObject bound to this list view.
        v = object(new ListItemsObject(list));
        return true;
    }
};

class TListItemsWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* items = qobject_cast<ListItemsObject*>(wrapped());
        if (items == nullptr || !items->list || !is(n, "Count"))
            return TObjectWrapper::readMember(n, v);
        // A list view counts only top-level rows, and GetItem below indexes the same rows.
        v = items->list->topLevelItemCount();
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* items = qobject_cast<ListItemsObject*>(wrapped());
        if (items == nullptr || !items->list || !is(n, "GetItem"))
            return TObjectWrapper::callMember(n, a, r);
        checkIndex(argInt(a, 0), items->list->topLevelItemCount());
        r = object(new ListItemObject(items->list, items->list->topLevelItem(argInt(a, 0))));
        return true;
    }
};

class TListItemWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* li = qobject_cast<ListItemObject*>(wrapped());
        QTreeWidgetItem* item = li ? li->alive() : nullptr;
        if (item == nullptr)
            return TObjectWrapper::readMember(n, v);
        // Indent lives in the row's column-0 data under Qt::UserRole + 1; Left and Top come from
        // visualItemRect, in the list's viewport coordinates.
        if (is(n, "SubItems"))
            v = object(rowTexts(item, li->list));
        else if (is(n, "Caption"))
            v = item->text(0);
        else if (is(n, "Focused"))
            v = li->list->currentItem() == item;
        else if (is(n, "Indent"))
            v = item->data(0, Qt::UserRole + 1).toInt();
        else if (is(n, "Index"))
            v = li->list->indexOfTopLevelItem(item);
        else if (is(n, "Selected"))
            v = item->isSelected();
        else if (is(n, "Left"))
            v = li->list->visualItemRect(item).left();
        else if (is(n, "Top"))
            v = li->list->visualItemRect(item).top();
        else
            return TObjectWrapper::readMember(n, v);
        return true;
    }
    bool writeMember(const QString& n, const QVariant& v) override {
        auto* li = qobject_cast<ListItemObject*>(wrapped());
        QTreeWidgetItem* item = li ? li->alive() : nullptr;
        if (item == nullptr)
            return false;
        // Only Caption, Focused, Indent and Selected can be written; any other name, or a row
        // whose list is gone, returns false.
        if (is(n, "Caption"))
            item->setText(0, v.toString());
        else if (is(n, "Focused")) {
            if (v.toBool())
                li->list->setCurrentItem(item);
        } else if (is(n, "Indent"))
            item->setData(0, Qt::UserRole + 1, v.toInt());
        else if (is(n, "Selected"))
            item->setSelected(v.toBool());
        else
            return false;
        return true;
    }
};

class THeaderSectionWrapper : public TCollectionItemWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* s = qobject_cast<HeaderSectionObject*>(wrapped());
        if (s == nullptr || !s->header || !(is(n, "Left") || is(n, "Right")))
            return TCollectionItemWrapper::readMember(n, v);
        // Left is the section's position in the header and Right adds its size: a section at 100
        // with width 80 gives Left 100 and Right 180.
        const int left = s->header->sectionPosition(s->index());
        v = is(n, "Left") ? left : left + s->header->sectionSize(s->index());
        return true;
    }
};
// Adds nothing to TCollectionItemWrapper; it gives status panels a wrapper under their own class
// name in the class map.
class TStatusPanelWrapper : public TCollectionItemWrapper {};

class TMenuWrapper : public TComponentWrapper {
public:
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* menu = qobject_cast<QWidget*>(wrapped());
        if (menu == nullptr || !is(n, "FindItem"))
            return TComponentWrapper::callMember(n, a, r);
        // The command number of an item is its "tag" property, as the menus of the program set it.
        QObject* found = nullptr;
        // findChildren searches all descendant objects, not just the menu's action list; the first
        // action whose tag exists and matches wins, so an action without a tag never matches, even
        // for 0, and no match gives no object.
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->property("tag").isValid() && action->property("tag").toInt() == argInt(a, 0)) {
                found = action;
                break;
            }
        r = object(found);
        return true;
    }
};

// An action has sub-items only when it opens a menu; they are that menu's actions, separators
// included.
QList<QAction*> subItems(QAction* action) {
    return action->menu() ? action->menu()->actions() : QList<QAction*>();
}

class TMenuItemWrapper : public TComponentWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* action = qobject_cast<QAction*>(wrapped());
        if (action == nullptr)
            return TComponentWrapper::readMember(n, v);
        QWidget* owner = qobject_cast<QWidget*>(action->parent());
        // Handle is the submenu's window id or 0 for a plain item; MenuItemIndex is the position
        // in the owning widget's action list, -1 without such an owner or when the action is not
        // in that list.
        if (is(n, "Handle"))
            v = action->menu() ? qulonglong(action->menu()->winId()) : qulonglong(0);
        else if (is(n, "MenuItemIndex"))
            v = owner != nullptr ? int(owner->actions().indexOf(action)) : -1;
        else if (is(n, "Count"))
            v = int(subItems(action).size());
        else if (is(n, "Command"))
            v = action->property("tag").toInt();
        else if (is(n, "Parent"))
            v = object(owner != nullptr && qobject_cast<QMenu*>(owner)
                           ? qobject_cast<QMenu*>(owner)->menuAction()
                           : nullptr);
        else
            return TComponentWrapper::readMember(n, v);
        return true;
    }
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* action = qobject_cast<QAction*>(wrapped());
        if (action == nullptr)
            return TComponentWrapper::callMember(n, a, r);
        if (is(n, "GetItems")) {
            const auto items = subItems(action);
            checkIndex(argInt(a, 0), int(items.size()));
            r = object(items.at(argInt(a, 0)));
        } else if (is(n, "Click")) {
            // Click triggers the action as if the user had chosen it.
            action->trigger();
        } else {
            return TComponentWrapper::callMember(n, a, r);
        }
        return true;
    }
};

// No members of its own; a plain list box offers only what TWinControlWrapper has.
class TCustomListboxWrapper : public TWinControlWrapper {};

class TCheckListBoxWrapper : public TCustomListboxWrapper {
public:
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* list = qobject_cast<QListWidget*>(wrapped());
        if (list == nullptr)
            return TCustomListboxWrapper::callMember(n, a, r);
        // The names map by position to cases 0 to 7: the first four read an item's state, the last
        // four write it from the second argument.
        static const char* const names[] = {"GetChecked", "GetState", "GetHeader", "GetItemEnabled",
                                            "SetChecked", "SetState", "SetHeader", "SetItemEnabled"};
        int which = -1;
        for (int i = 0; i < 8 && which < 0; ++i)
            if (is(n, names[i]))
                which = i;
        if (which < 0)
            return TCustomListboxWrapper::callMember(n, a, r);
        // Every one of them takes the item index first and checks it before touching the item.
        checkIndex(argInt(a, 0), list->count());
        QListWidgetItem* item = list->item(argInt(a, 0));
        const QVariant value = a.value(1);
        switch (which) {
        case 0:
            r = item->checkState() == Qt::Checked;
            break;
        case 1:
            // State numbers: 0 unchecked, 1 checked, 2 partly checked; SetState below maps them
            // back, and any other number unchecks.
            r = item->checkState() == Qt::Checked ? 1 : item->checkState() == Qt::PartiallyChecked ? 2 : 0;
            break;
        case 2:
            // Header is a flag kept in the item's Qt::UserRole + 1 data.
            r = item->data(Qt::UserRole + 1).toBool();
            break;
        case 3:
            r = bool(item->flags() & Qt::ItemIsEnabled);
            break;
        case 4:
            item->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
            break;
        case 5:
            item->setCheckState(value.toInt() == 1   ? Qt::Checked
                                : value.toInt() == 2 ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
            break;
        case 6:
            item->setData(Qt::UserRole + 1, value.toBool());
            break;
        case 7:
            // Only ItemIsEnabled changes; the other flags, such as user-checkable, stay as they
            // were.
            item->setFlags(value.toBool() ? item->flags() | Qt::ItemIsEnabled
                                          : item->flags() & ~Qt::ItemIsEnabled);
            break;
        }
        return true;
    }
};

class TTabSetWrapper : public TWinControlWrapper {
public:
    bool callMember(const QString& n, const QVariantList& a, QVariant& r) override {
        auto* bar = qobject_cast<QTabBar*>(wrapped());
        if (bar == nullptr || !is(n, "GetItemRect"))
            return TWinControlWrapper::callMember(n, a, r);
        checkIndex(argInt(a, 0), bar->count());
        // The rectangle is the tab's, in the tab bar's own coordinates, once the index is checked.
        r = bar->tabRect(argInt(a, 0));
        return true;
    }
};

class TPictureWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* p = qobject_cast<PictureObject*>(wrapped());
        if (p == nullptr)
            return TObjectWrapper::readMember(n, v);
        // Bitmap and Graphic both give a new BitmapObject over the stored pixmap, or no object
        // when the label had none; Height and Width are 0 for a null pixmap.
        if (is(n, "Bitmap") || is(n, "Graphic"))
            v = object(p->pixmap.isNull() ? nullptr : new BitmapObject(p->pixmap));
        else if (is(n, "Icon"))
            v = object(nullptr); // the labels show bitmaps, never icons
        else if (is(n, "Height"))
            v = p->pixmap.height();
        else if (is(n, "Width"))
            v = p->pixmap.width();
        else
            return TObjectWrapper::readMember(n, v);
        return true;
    }
};

class TGraphicWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* b = qobject_cast<BitmapObject*>(wrapped());
        if (b == nullptr)
            return TObjectWrapper::readMember(n, v);
        if (is(n, "Height"))
            v = b->pixmap.height();
        else if (is(n, "Modified"))
            v = false;
        else if (is(n, "Transparent"))
            v = b->pixmap.hasAlphaChannel();
        else if (is(n, "Width"))
            v = b->pixmap.width();
        else
            return TObjectWrapper::readMember(n, v);
        return true;
    }
};

class TBitmapWrapper : public TGraphicWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* b = qobject_cast<BitmapObject*>(wrapped());
        if (b == nullptr)
            return TGraphicWrapper::readMember(n, v);
        if (is(n, "HandleType"))
            v = 0; // a device-independent bitmap
        else if (is(n, "Monochrome"))
            v = b->pixmap.depth() == 1;
        else if (is(n, "TransparentColor"))
            v = 0;
        else
            return TGraphicWrapper::readMember(n, v);
        return true;
    }
};

class TMemoWrapper : public TWinControlWrapper {
public:
    bool readMember(const QString& n, QVariant& v) override {
        auto* memo = qobject_cast<QPlainTextEdit*>(wrapped());
        // Only a QPlainTextEdit gets Lines here; a QTextEdit, though classed TMemo, goes to the
        // base wrapper for it.
        if (memo == nullptr || !is(n, "Lines"))
            return TWinControlWrapper::readMember(n, v);
        v = object(memoLines(memo));
        return true;
    }
};

} // namespace

const ObjectModel& widgetObjectModel() {
    // One WidgetModel for the process, built on the first call through a function-local static.
    static const WidgetModel model;
    return model;
}

const TClassMap& automationClassMap() {
    static const TClassMap map = [] {
        // Runs inside the one-time initialiser, so the first call to automationClassMap is what
        // installs the widget model, before any row is added.
        setObjectModel(&widgetObjectModel());
        TClassMap m;
        struct Row {
            const char* cls;
            const char* wrapper;
            WrapperFactory make;
        };
        // Each row pairs a class with its wrapper's name and factory; TRectClass and TPointClass
        // share TRectPointWrapper, and only the Application's wrapper name carries the Automation.
        // prefix.
        const Row rows[] = {
            {"TObject", "TObjectWrapper", &makeWrapper<TObjectWrapper>},
            {"TApplication", "Automation.TApplicationWrapper", &makeWrapper<TApplicationWrapper>},
            {"TComponent", "TComponentWrapper", &makeWrapper<TComponentWrapper>},
            {"TControl", "TControlWrapper", &makeWrapper<TControlWrapper>},
            {"TWinControl", "TWinControlWrapper", &makeWrapper<TWinControlWrapper>},
            {"TRectClass", "TRectPointWrapper", &makeWrapper<TRectPointWrapper>},
            {"TPointClass", "TRectPointWrapper", &makeWrapper<TRectPointWrapper>},
            {"TScreen", "TScreenWrapper", &makeWrapper<TScreenWrapper>},
            {"TCollectionItem", "TCollectionItemWrapper", &makeWrapper<TCollectionItemWrapper>},
            {"TCollection", "TCollectionWrapper", &makeWrapper<TCollectionWrapper>},
            {"TTabSheet", "TTabSheetWrapper", &makeWrapper<TTabSheetWrapper>},
            {"TCustomTabControl", "TCustomTabControlWrapper", &makeWrapper<TCustomTabControlWrapper>},
            {"TCustomGrid", "TCustomGridWrapper", &makeWrapper<TCustomGridWrapper>},
            {"TStringGrid", "TStringGridWrapper", &makeWrapper<TStringGridWrapper>},
            {"TStrings", "TStringsWrapper", &makeWrapper<TStringsWrapper>},
            {"TCustomTreeView", "TCustomTreeViewWrapper", &makeWrapper<TCustomTreeViewWrapper>},
            {"TTreeNodes", "TTreeNodesWrapper", &makeWrapper<TTreeNodesWrapper>},
            {"TTreeNode", "TTreeNodeWrapper", &makeWrapper<TTreeNodeWrapper>},
            {"TCustomListView", "TCustomListViewWrapper", &makeWrapper<TCustomListViewWrapper>},
            {"TListItems", "TListItemsWrapper", &makeWrapper<TListItemsWrapper>},
            {"TListItem", "TListItemWrapper", &makeWrapper<TListItemWrapper>},
            {"THeaderSection", "THeaderSectionWrapper", &makeWrapper<THeaderSectionWrapper>},
            {"TStatusPanel", "TStatusPanelWrapper", &makeWrapper<TStatusPanelWrapper>},
            {"TMenu", "TMenuWrapper", &makeWrapper<TMenuWrapper>},
            {"TMenuItem", "TMenuItemWrapper", &makeWrapper<TMenuItemWrapper>},
            {"TCustomListBox", "TCustomListboxWrapper", &makeWrapper<TCustomListboxWrapper>},
            {"TCheckListBox", "TCheckListBoxWrapper", &makeWrapper<TCheckListBoxWrapper>},
            {"TTabSet", "TTabSetWrapper", &makeWrapper<TTabSetWrapper>},
            {"TPicture", "TPictureWrapper", &makeWrapper<TPictureWrapper>},
            {"TGraphic", "TGraphicWrapper", &makeWrapper<TGraphicWrapper>},
            {"TBitmap", "TBitmapWrapper", &makeWrapper<TBitmapWrapper>},
            {"TCustomMemo", "TMemoWrapper", &makeWrapper<TMemoWrapper>},
        };
        // Classes are added in table order.
        for (const Row& row : rows)
            m.AddClass(cls(row.cls), QString::fromLatin1(row.wrapper), row.make);
        return m;
    }();
    return map;
}

void setApplicationMainForm(QWidget* form) {
    // Held through the QPointer, so passing nullptr or destroying the form clears it for
    // Application.MainForm and Handle.
    g_mainForm = form;
}

} // namespace platform::browser

#include "AutomationWidgets.moc"
