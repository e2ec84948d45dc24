/*
 * Provides a tab bar that draws the start tab in a larger font and reports mouse drags, and
 * installs it as the page control's tab row. tabFont chooses the point size, tabSizeHint widens
 * each tab by the difference that size makes, and paintEvent draws each tab in its own font. The
 * mouse handlers form one sequence: a left press records the point, a move past the drag distance
 * emits dragStarted once, and any release clears the point.
 */
#include "shell/forms/PageControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("pageCtrlMainTabBar"));
}

QFont TPageTabBar::tabFont(int index) const {
    QFont f = font();
    f.setPointSize(index == 0 ? kMainTabPointSize : kTabPointSize);
    return f;
}

QSize TPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    const QFontMetrics base(font());
    const QFontMetrics own(tabFont(index));
    const QString text = tabText(index);
    // The base hint is measured in the bar's font, so only the difference is added. Text 60 pixels
    // wide in that font and 75 in its own font makes the tab 15 wider.
    size.rwidth() += own.horizontalAdvance(text) - base.horizontalAdvance(text);
    return size;
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // Each tab is drawn with its own font, and save and restore keep one tab's font from carrying
    // over to the next.
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        painter.save();
        painter.setFont(tabFont(i));
        painter.drawControl(QStyle::CE_TabBarTab, option);
        painter.restore();
    }
}

void TPageTabBar::mousePressEvent(QMouseEvent* event) {
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position().toPoint();
}

void TPageTabBar::mouseMoveEvent(QMouseEvent* event) {
    QTabBar::mouseMoveEvent(event);
    // A move with no recorded press, or without the left button held, drops the press, so a later
    // move cannot start a drag.
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)) {
        m_pressedAt.reset();
        return;
    }
    if ((event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // The press is cleared before emitting, so one press emits dragStarted at most once.
    m_pressedAt.reset();
    emit dragStarted();
}

void TPageTabBar::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedAt.reset();
    if (event->button() == Qt::MiddleButton) {
        const int index = tabAt(event->position().toPoint());
        // A middle release over a tab emits tabCloseRequested and skips the base handling. A
        // release anywhere else falls through to it.
        if (index >= 0) {
            emit tabCloseRequested(index);
            return;
        }
    }
    QTabBar::mouseReleaseEvent(event);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), m_tabBar(new TPageTabBar(this)) {
    // The custom bar is installed in the constructor, before any tab is added.
    setTabBar(m_tabBar);
}
