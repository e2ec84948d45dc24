#pragma once
// The main window's module area and its tab row: the first (start) tab is drawn with an 11 point
// font, every other with 8; a middle click asks to close the tab under the mouse.

#include <QTabBar>
#include <QTabWidget>

#include <optional>

class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget* parent = nullptr);

    static constexpr int kMainTabPointSize = 11;
    static constexpr int kTabPointSize = 8;
    QFont tabFont(int index) const;

signals:
    // The mouse, its left button held, moved on from a press on the tab row (the main window
    // drags itself from here). A plain click only changes the tab: the window system takes a
    // move it is asked for at the press, and with it the button's release, so the next click
    // anywhere in the program would only end the move.
    void dragStarted();

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPoint> m_pressedAt;
};

// The page control itself: a tab widget with the tab row above.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    TPageTabBar* pageTabBar() const { return m_tabBar; }

private:
    TPageTabBar* m_tabBar = nullptr;
};
