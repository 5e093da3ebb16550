#pragma once

// The panels of the graphic printables: edQrShape (shape type, brush and pen), edQrImage (a
// picture read from a file) and edQrDbImage (the picture in a data field).

#include "editorpanel.h"

class QLabel;
class QSpinBox;

class TQrShapePanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    explicit TQrShapePanel(TfrmKelEditors& editors);

    TDropDown* QrShapeShape = nullptr;
    QLabel* QrShapelbBrush = nullptr;
    TDropDown* QrShapeBrushStyle = nullptr;
    TKelButton* QrShapeBrushColor = nullptr;
    QLabel* QrShapelbPen = nullptr;
    TDropDown* QrShapePenMode = nullptr;
    TDropDown* QrShapePenStyle = nullptr;
    TKelButton* QrShapePenColor = nullptr;
    QSpinBox* QrShapePenWidth = nullptr;
    TKelButton* QrShapeFrame = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};

class TQrImagePanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    explicit TQrImagePanel(TfrmKelEditors& editors);

    TKelButton* QrImagePicture = nullptr;
    TKelButton* QrImageCenter = nullptr;
    TKelButton* QrImageAutoSize = nullptr;
    TKelButton* QrImageStretch = nullptr;
    TKelButton* QrImageFrame = nullptr;

    // The open dialog's filter: the report file's own kinds and the others Qt reads.
    static QString PictureFilter();

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;

private:
    // Reads a picture file into the container's picture; false when cancelled or unreadable
    // (which says what failed).
    bool ReadPicture();
};

class TQrDbImagePanel : public TKelEditorPanel
{
    Q_OBJECT

public:
    explicit TQrDbImagePanel(TfrmKelEditors& editors);

    TDropDown* QrDbImageField = nullptr;
    TKelButton* QrDbImageCenter = nullptr;
    TKelButton* QrDbImageStretch = nullptr;
    TKelButton* QrDbImageFrame = nullptr;

protected:
    void FillFrom(TControl* control) override;
    std::optional<TKelEditChange> ChangeOf(QObject* sender) override;
    void Write(TControl* control, TKelEditChange change) override;
};
