#pragma once

#include <QObject>
#include <functional>

// While it lives, a press of Escape anywhere in the program runs `onEscape` and goes no
// further. A drag tracked by press, move and release holds one, so that Escape ends it wherever
// the keyboard focus is.
class TEscapeWatcher : public QObject
{
public:
    explicit TEscapeWatcher(std::function<void()> onEscape);
    ~TEscapeWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onEscape;
};
