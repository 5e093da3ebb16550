#pragma once

#include "control.h"
#include "graphics.h"

#include <QPointer>
#include <functional>
#include <optional>

class QEventLoop;

// What happens to a form that is allowed to close.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Where a form appears: where it was put, or centred on its screen each time it is shown.
enum TPosition { poDesigned, poScreenCenter };

// A top-level window. The modal results are the TModalResult values (mrOk = 1, mrCancel = 2,
// mrYes = 6, mrNo = 7, ...) of platform/dialogs/modalresult.h.
class TForm : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font CONSTANT)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult STORED false)
    Q_PROPERTY(bool OldCreateOrder READ OldCreateOrder WRITE SetOldCreateOrder)
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
    // The form values files made elsewhere carry: kept as read and written back only then.
    Q_CLASSINFO("AlwaysStored", "Color OldCreateOrder Scaled PixelsPerInch TextHeight")

public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TColor Color() const { return m_color.value_or(TColor(clBtnFace)); }
    void SetColor(TColor value) { m_color = value; }
    TFont* Font() const { return m_font; }
    bool OldCreateOrder() const { return m_oldCreateOrder.value_or(false); }
    void SetOldCreateOrder(bool value) { m_oldCreateOrder = value; }
    bool Scaled() const { return m_scaled.value_or(true); }
    void SetScaled(bool value) { m_scaled = value; }
    int PixelsPerInch() const { return m_pixelsPerInch.value_or(96); }
    void SetPixelsPerInch(int value) { m_pixelsPerInch = value; }
    int TextHeight() const { return m_textHeight.value_or(13); }
    void SetTextHeight(int value) { m_textHeight = value; }
    bool IsPropertyStored(const QString& name) const override;

    // Setting a result other than mrNone while the form runs modally closes it (through the
    // close query); ShowModal then returns the result.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);
    // Runs the form modally through the installed ShowModal hook (the dialogs seam), or its own
    // event loop when there is none. A form closed without a result gives mrCancel.
    int ShowModal();
    // The modal loop itself, for a hook that wants the real window.
    int RunModalLoop();
    bool Modal() const { return m_modal; }

    void Show();
    void Hide() { hide(); }
    // Asks CloseQuery, then applies the close action (caHide unless OnClose says otherwise).
    // True when the form closed.
    bool Close();
    // OnCloseQuery's answer (true when no handler is set).
    virtual bool CloseQuery();
    // Deletes the form once control returns to the event loop (a caFree close).
    void Release();
    bool Active() const { return isActiveWindow(); }

    std::function<void(TForm& sender)> OnActivate;
    std::function<void(TForm& sender)> OnDeactivate;
    std::function<void(TForm& sender)> OnShow;
    std::function<void(TForm& sender)> OnHide;
    std::function<void(TForm& sender, bool& canClose)> OnCloseQuery;
    std::function<void(TForm& sender, TCloseAction& action)> OnClose;

    // Top-level: no parent control; owned children without a parent control stream after
    // the child controls, as the class library's forms write them.
    bool HasParent() const override { return false; }

protected:
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoClose(TCloseAction& action);
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TFont* m_font;
    bool m_fontStored = false;
    std::optional<TColor> m_color;
    std::optional<bool> m_oldCreateOrder;
    std::optional<bool> m_scaled;
    std::optional<int> m_pixelsPerInch;
    std::optional<int> m_textHeight;
    int m_helpContext = 0;
    TPosition m_position = poDesigned;
    int m_modalResult = 0;
    bool m_modal = false;
    bool m_closing = false;
    QPointer<QEventLoop> m_modalLoop;
};

// The dialogs seam's hook for ShowModal: when set, ShowModal returns what it returns (a test
// answers by script; the dialogs layer installs one that runs RunModalLoop).
using TShowModalHook = std::function<int(TForm& form)>;
// Installs `hook` (empty: none) and gives back the one it replaces.
TShowModalHook SetShowModalHook(TShowModalHook hook);
