#pragma once

// The frame picker: a small tool window under the clicked button with one button per set of
// frame sides (and, for a graphic-table header, inside lines). The first click flips the
// button's sides in the chosen set and confirms.

#include "platform/components/form.h"

class QFrame;
class TLanguage;
class TQRFrame;
class TSpeedButton;

class TfrmFrame : public TForm
{
    Q_OBJECT

public:
    // The parts of a frame, as the buttons' Tags combine them.
    enum : quint16 {
        fbTop = 1,
        fbBottom = 2,
        fbLeft = 4,
        fbRight = 8,
        fbVertLines = 16,
        fbHorzLines = 32,
        fbSides = 15,
        fbAll = 63
    };

    explicit TfrmFrame(TComponent* owner);

    // Edits the four sides of `frame` below `control` (may be null); true and the sides written
    // when the user picked, false and nothing changed otherwise. Width, colour and pen style
    // are never touched.
    bool Execute(QWidget* control, TQRFrame* frame);
    // The same with the two kinds of inside lines of a graphic-table header.
    bool ExecuteTable(QWidget* control, TQRFrame* frame, bool& horzLines, bool& vertLines);

    void FormCreate();
    void FrameClick(TSpeedButton* sender);
    void Frame10Click();
    void Language1Init();

    quint16 FrameBits() const { return FFrameBits; }
    // The button of that name ("Frame1" .. "Frame10").
    TSpeedButton* FrameButton(int number) const;

    QFrame* Panel = nullptr;
    TLanguage* Language1 = nullptr;

private:
    // Puts the window 2 pixels below `control`, its left edge on the control's, moved left to
    // stay on the control's screen.
    void PlaceBelow(QWidget* control);
    // Shows the buttons whose parts lie within `mask`, pressed when all their parts are chosen.
    void UpdateButtons(quint16 mask);
    bool Run(QWidget* control, TQRFrame* frame, quint16 mask);

    quint16 FFrameBits = 0;
    QList<TSpeedButton*> m_buttons;
};
