#pragma once

#include "dataset.h"
#include "fieldtype.h"

#include "platform/components/component.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// One column of a data set. A field object reads the current record's value through its
// column index, fixed when the data set opens: no name lookup per read. Persistent field
// objects are owned by the report or data module and stream as children of their data set.
class TField : public TObjectComponent
{
    Q_OBJECT
    // Streamed as set: an empty label means FieldName, a width of 0 the class's default.
    Q_PROPERTY(QString DisplayLabel READ StoredDisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ StoredDisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(Db::TFieldKind FieldKind READ FieldKind WRITE SetFieldKind)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int Index READ Index WRITE SetIndex STORED false)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet STORED false)

public:
    explicit TField(TComponent* owner = nullptr);
    ~TField() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    TFieldType DataType() const { return m_dataType; }

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask) { m_editMask = mask; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind) { m_fieldKind = kind; }
    // Position in the data set's field list.
    int Index() const;
    void SetIndex(int index);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool Required() const { return m_required; }
    void SetRequired(bool value) { m_required = value; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }
    // 1-based column of the field in the rows read; 0 when not bound.
    int FieldNo() const { return m_column + 1; }
    // Characters, scale or bytes, by field class; 0 where it means nothing.
    int Size() const { return m_size; }
    void SetSize(int size);

    // Values of the current record. Reading a field of a closed data set raises; a data set
    // without records reads as null.
    QVariant Value() const;
    QVariant AsVariant() const { return Value(); }
    bool IsNull() const;
    virtual QString AsString() const;
    // These raise EDatabaseError when the value cannot be read as the type. Dates and times
    // without a zone come as Qt::UTC date-times: plain calendar values, no zone arithmetic.
    virtual qint32 AsInteger() const;
    virtual qint64 AsLargeInt() const;
    virtual double AsFloat() const;
    virtual double AsCurrency() const { return AsFloat(); }
    virtual bool AsBoolean() const;
    virtual QDateTime AsDateTime() const;
    // The text a report prints or a grid shows (DisplayFormat applied).
    QString DisplayText() const { return GetText(true); }
    // The text for editing (EditFormat where there is one).
    QString Text() const { return GetText(false); }

    // Column binding, done by the data set when it opens.
    void Bind(int column) { m_column = column; }
    int Column() const { return m_column; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

protected:
    TField(TComponent* owner, TFieldType dataType, int size);
    virtual QString GetText(bool displayText) const;
    // The raw value, null when there is no current record.
    const QVariant& RawValue() const;
    void SetDataType(TFieldType type) { m_dataType = type; }
    virtual int DefaultDisplayWidth() const { return 10; }
    [[noreturn]] void ConversionError(const char* typeName) const;

private:
    QString StoredDisplayLabel() const { return m_displayLabel; }
    int StoredDisplayWidth() const { return m_displayWidth; }

    TComponentRef<TDataSet> m_dataSet;
    TFieldType m_dataType = ftUnknown;
    QString m_fieldName;
    QString m_displayLabel;
    QString m_editMask;
    int m_displayWidth = 0;
    int m_size = 0;
    int m_column = -1;
    TFieldKind m_fieldKind = fkData;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visible = true;
};

// Text column. Size is the declared width (a column without one gets DefaultStringSize); the
// value itself is never cut to it.
class TStringField : public TField
{
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool Transliterate READ Transliterate WRITE SetTransliterate)

public:
    static constexpr int DefaultStringSize = 40;
    explicit TStringField(TComponent* owner = nullptr);
    bool Transliterate() const { return m_transliterate; }
    void SetTransliterate(bool value) { m_transliterate = value; }

protected:
    int DefaultDisplayWidth() const override { return Size() > 0 ? Size() : DefaultStringSize; }

private:
    bool m_transliterate = true;
};

// Base of the number fields: DisplayFormat and EditFormat are the class library's number
// masks ("#,##0.00;(#,##0.00);Zero").
class TNumericField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)

public:
    explicit TNumericField(TComponent* owner = nullptr) : TNumericField(owner, ftUnknown) {}
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& format) { m_editFormat = format; }

protected:
    TNumericField(TComponent* owner, TFieldType type, int size = 0) : TField(owner, type, size) {}
    // The mask for GetText, "" when the plain form applies.
    QString FormatFor(bool displayText) const
    {
        return displayText || m_editFormat.isEmpty() ? m_displayFormat : m_editFormat;
    }

private:
    QString m_displayFormat;
    QString m_editFormat;
};

class TIntegerField : public TNumericField
{
    Q_OBJECT
    Q_PROPERTY(qint32 MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(qint32 MinValue READ MinValue WRITE SetMinValue)

public:
    explicit TIntegerField(TComponent* owner = nullptr) : TIntegerField(owner, ftInteger) {}
    qint32 MaxValue() const { return m_maxValue; }
    void SetMaxValue(qint32 value) { m_maxValue = value; }
    qint32 MinValue() const { return m_minValue; }
    void SetMinValue(qint32 value) { m_minValue = value; }

    QString AsString() const override;

protected:
    TIntegerField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
    QString GetText(bool displayText) const override;

private:
    qint32 m_maxValue = 0;
    qint32 m_minValue = 0;
};

class TSmallintField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TSmallintField(TComponent* owner = nullptr) : TIntegerField(owner, ftSmallint) {}
};

class TWordField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TWordField(TComponent* owner = nullptr) : TIntegerField(owner, ftWord) {}
};

class TAutoIncField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TAutoIncField(TComponent* owner = nullptr) : TIntegerField(owner, ftAutoInc) {}
};

// 64-bit integers (a server's bigint, count(*)).
class TLargeintField : public TNumericField
{
    Q_OBJECT
public:
    explicit TLargeintField(TComponent* owner = nullptr) : TNumericField(owner, ftLargeint) {}

    QString AsString() const override;

protected:
    QString GetText(bool displayText) const override;
};

class TFloatField : public TNumericField
{
    Q_OBJECT
    Q_PROPERTY(bool Currency READ Currency WRITE SetCurrency)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)

public:
    explicit TFloatField(TComponent* owner = nullptr) : TFloatField(owner, ftFloat) {}
    bool Currency() const { return m_currency; }
    void SetCurrency(bool value) { m_currency = value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }
    double MinValue() const { return m_minValue; }
    void SetMinValue(double value) { m_minValue = value; }
    // Significant digits of the plain display form (2 to 15).
    int Precision() const { return m_precision; }
    void SetPrecision(int value);

    QString AsString() const override;

protected:
    TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
    QString GetText(bool displayText) const override;

private:
    bool m_currency = false;
    double m_maxValue = 0;
    double m_minValue = 0;
    int m_precision = 15;
};

// Money: a float field shown in the locale's currency form when it has no DisplayFormat.
class TCurrencyField : public TFloatField
{
    Q_OBJECT

public:
    explicit TCurrencyField(TComponent* owner = nullptr);
};

// Fixed-point number; Size is the number of decimals, Precision the total digits.
class TBCDField : public TNumericField
{
    Q_OBJECT
    Q_PROPERTY(bool Currency READ Currency WRITE SetCurrency)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    explicit TBCDField(TComponent* owner = nullptr);
    bool Currency() const { return m_currency; }
    void SetCurrency(bool value) { m_currency = value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }
    double MinValue() const { return m_minValue; }
    void SetMinValue(double value) { m_minValue = value; }
    int Precision() const { return m_precision; }
    void SetPrecision(int value) { m_precision = value; }

    QString AsString() const override;

protected:
    QString GetText(bool displayText) const override;

private:
    bool m_currency = false;
    double m_maxValue = 0;
    double m_minValue = 0;
    int m_precision = 0;
};

class TBooleanField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)

public:
    explicit TBooleanField(TComponent* owner = nullptr);
    // "Yes;No": the texts for true and false; "" for "True" and "False".
    QString DisplayValues() const { return m_displayValues; }
    void SetDisplayValues(const QString& values);
    bool AsBoolean() const override;
    QString AsString() const override { return GetText(false); }

protected:
    QString GetText(bool displayText) const override;
    int DefaultDisplayWidth() const override { return 5; }

private:
    QString m_displayValues;
    QString m_trueText = QStringLiteral("True");
    QString m_falseText = QStringLiteral("False");
};

// Date and time values; DisplayFormat is the class library's date mask ("dd/mm/yyyy").
class TDateTimeField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TDateTimeField(TComponent* owner = nullptr) : TDateTimeField(owner, ftDateTime) {}
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
    QDateTime AsDateTime() const override;
    double AsFloat() const override;
    QString AsString() const override { return GetText(false); }

protected:
    TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {}
    QString GetText(bool displayText) const override;
    int DefaultDisplayWidth() const override { return 18; }

private:
    QString m_displayFormat;
};

class TDateField : public TDateTimeField
{
    Q_OBJECT
public:
    explicit TDateField(TComponent* owner = nullptr) : TDateTimeField(owner, ftDate) {}

protected:
    int DefaultDisplayWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField
{
    Q_OBJECT
public:
    explicit TTimeField(TComponent* owner = nullptr) : TDateTimeField(owner, ftTime) {}

protected:
    int DefaultDisplayWidth() const override { return 10; }
};

class TBinaryField : public TField
{
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    explicit TBinaryField(TComponent* owner = nullptr) : TBinaryField(owner, ftBytes, 16) {}
    QString AsString() const override;

protected:
    TBinaryField(TComponent* owner, TFieldType type, int size) : TField(owner, type, size) {}
    QString GetText(bool displayText) const override;
};

class TBytesField : public TBinaryField
{
    Q_OBJECT
public:
    explicit TBytesField(TComponent* owner = nullptr) : TBinaryField(owner, ftBytes, 16) {}
};

class TVarBytesField : public TBinaryField
{
    Q_OBJECT
public:
    explicit TVarBytesField(TComponent* owner = nullptr) : TBinaryField(owner, ftVarBytes, 16) {}
};

// Large binary or text values. DisplayText of a binary blob is "(BLOB)" or "(GRAPHIC)" (lower
// case when null), as the class library shows them.
class TBlobField : public TField
{
    Q_OBJECT
    Q_PROPERTY(Db::TFieldType BlobType READ BlobType WRITE SetBlobType)
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    explicit TBlobField(TComponent* owner = nullptr) : TBlobField(owner, ftBlob) {}
    TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType type);
    QByteArray AsBytes() const;
    QString AsString() const override;

protected:
    TBlobField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {}
    QString GetText(bool displayText) const override;
};

// Long text. Its DisplayText is the text itself, so a report prints it.
class TMemoField : public TBlobField
{
    Q_OBJECT
public:
    explicit TMemoField(TComponent* owner = nullptr) : TBlobField(owner, ftMemo) {}

protected:
    QString GetText(bool displayText) const override;
};

class TGraphicField : public TBlobField
{
    Q_OBJECT
public:
    explicit TGraphicField(TComponent* owner = nullptr) : TBlobField(owner, ftGraphic) {}
};

// The field class for a field type; TStringField for types without one of their own.
const QMetaObject* FieldClassFor(TFieldType type);
// A new field object of that class.
TField* CreateFieldOfType(TFieldType type, TComponent* owner);
