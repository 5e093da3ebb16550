#pragma once

// The panels of the printables that show text. TKelTextPanel holds the controls they share
// (font, colours, styles, alignment, transparency, sizing, frame): a panel adds the common row
// it has with AddCommonRow, its own controls with the builder helpers, and hands the common
// codes to FillCommon, CommonChange and WriteCommon.

#include "editorpanel.h"

#include <QFlags>

class QLineEdit;
class TQRPrintable;

class TKelTextPanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    // The common controls, in their order from left to right.
    enum TCommonPart {
        cpParentFont = 0x001,
        cpFontName = 0x002, // name and size lists
        cpColors = 0x004,   // text and background colour buttons
        cpFontStyle = 0x008,
        cpAlignToBand = 0x010, // "AlignToBand"
        cpAlign2Band = 0x020,  // the same toggle spelled "Align2Band"
        cpAlignment = 0x040,
        cpTransparent = 0x080,
        cpAutoSize = 0x100,
        cpAutoStretch = 0x200,
    };
    Q_DECLARE_FLAGS(TCommonParts, TCommonPart)

    using TKelEditorPanel::TKelEditorPanel;

protected:
    // Adds the parts asked for at the layout cursor, in the order above.
    void AddCommonRow(TCommonParts parts);
    // The frame button; "Frame" unless a panel spells it otherwise.
    TKelButton* AddFrameButton(const QString& suffix = QStringLiteral("Frame"));

    // Shows the common properties of `printable` in the controls the panel has.
    void FillCommon(const TQRPrintable* printable);
    // The code of a common control; nothing for any other sender.
    std::optional<TKelEditChange> CommonChange(QObject* sender) const;
    // Writes a common code; false when `change` is not one of them.
    bool WriteCommon(TQRPrintable* printable, TKelEditChange change);

    TKelButton* m_parentFont = nullptr;
    TDropDown* m_fontNames = nullptr;
    TDropDown* m_fontSizes = nullptr;
    TKelButton* m_txtColor = nullptr;
    TKelButton* m_bckColor = nullptr;
    TKelButton* m_bold = nullptr;
    TKelButton* m_italic = nullptr;
    TKelButton* m_underline = nullptr;
    TKelButton* m_alignToBand = nullptr;
    TKelButton* m_alignLeft = nullptr;
    TKelButton* m_alignCenter = nullptr;
    TKelButton* m_alignRight = nullptr;
    TKelButton* m_transparent = nullptr;
    TKelButton* m_autoSize = nullptr;
    TKelButton* m_autoStretch = nullptr;
    TKelButton* m_frameButton = nullptr;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TKelTextPanel::TCommonParts)

// edQrLabel: a fixed text.
class TQrLabelPanel : public TKelTextPanel
{
    Q_OBJECT

public:
    explicit TQrLabelPanel(TfrmKelEditors& editors);

    QLineEdit* QrLabelCaption = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};
