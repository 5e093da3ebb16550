#pragma once

#include "fieldtype.h"

#include "platform/components/collection.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class TParams;

// A parameter of a query (":CustNo" in its SQL). Bound means it holds a value of its own;
// unbound, it takes the value of the master's field of the same name. Every typed setter sets
// the data type it names, makes the parameter bound and not null; Clear makes the value null
// and leaves Bound as it was. In a stream it is an item of the query's ParamData; a bound
// parameter also writes its Value (Null when it has none), and reading a Value makes it bound.
class TParam : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(Db::TFieldType DataType READ DataType WRITE SetDataType)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(Db::TParamType ParamType READ ParamType WRITE SetParamType)

public:
    TParam() = default;
    explicit TParam(const QString& name, TFieldType dataType = ftUnknown);

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType type) { m_paramType = type; }
    bool Bound() const { return m_bound; }
    void SetBound(bool value) { m_bound = value; }
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }

    // The value as stored; setting it makes the parameter bound (a null value keeps it as is).
    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value);

    void SetAsString(const QString& value);
    void SetAsSmallInt(qint16 value);
    void SetAsInteger(qint32 value);
    void SetAsWord(quint16 value);
    void SetAsBoolean(bool value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value);
    // Fixed point with four decimals, as the class library's BCD parameter keeps it.
    void SetAsBCD(double value);
    // The largest magnitude the fixed-point type (currency and BCD) holds: 64 bits, four
    // decimals.
    static constexpr double MaxFixedPoint = 922337203685477.5807;
    void SetAsDate(const QDate& value);
    void SetAsTime(const QTime& value);
    void SetAsDateTime(const QDateTime& value);

    // Readers; a null value reads as "", 0, false or an invalid date. These raise
    // EDatabaseError when the value cannot be read as the type.
    QString AsString() const;
    qint32 AsInteger() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QTime AsTime() const;

    void Assign(const TParam& other);
    // The value to hand the database, converted by DataType. A value that does not fit the type
    // (70000 for a small integer, 3.5 for an integer, a text for a date) raises EDatabaseError
    // naming the parameter; it is never cut or rounded to fit.
    QVariant BindValue() const;

    QString DisplayName() const override { return m_name; }
    void DefineProperties(TFiler& filer) override;

private:
    void Store(TFieldType type, QVariant value);
    // The value as a whole number within [minimum, maximum], or EDatabaseError.
    qint64 WholeNumber(qint64 minimum, qint64 maximum, const char* typeName) const;
    // The value as a number the fixed-point type holds, or EDatabaseError.
    double FixedPoint(const char* typeName) const;

    QString m_name;
    TFieldType m_dataType = ftUnknown;
    TParamType m_paramType = ptUnknown;
    QVariant m_value;
    bool m_bound = false;
};

// The parameters of a query, in the order of their first use in the SQL. Names compare
// without regard to case. Owns its TParam items.
class TParams : public TCollection
{
    Q_OBJECT

public:
    explicit TParams(QObject* parent = nullptr);

    TParam* Items(int index) const { return static_cast<TParam*>(TCollection::Items(index)); }
    TParam* operator[](int index) const { return Items(index); }
    TParam* FindParam(const QString& name) const;
    // Throws EDatabaseError "Parameter 'X' not found".
    TParam* ParamByName(const QString& name) const;
    TParam* CreateParam(TFieldType type, const QString& name, TParamType paramType);
    // Keeps the values and types of the parameters that `names` still lists, in `names` order;
    // new names get new unbound parameters.
    void Rebuild(const QStringList& names);
    void AssignValues(const TParams& other);
    bool IsEqual(const TParams& other) const;
};
