#pragma once
// The data source that data-aware controls bind to: a Qt item model and its
// current row. A field is a model column named by the header's field-name
// role (or its display text), compared without case. Writing goes through the
// model's setData, so a model that refuses editing leaves the value alone.
#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>

// Header role that holds a column's field name.
constexpr int RoleNomeDoCampo = Qt::UserRole + 1;
// Header role that holds a column's field type (TTipoCampo, see grid).
constexpr int RoleTipoDoCampo = Qt::UserRole + 2;

// Field name of a model column.
QString NomeDoCampo(const QAbstractItemModel* modelo, int coluna);
// Column of a field (trimmed, without case), -1 when absent.
int ColunaDoCampo(const QAbstractItemModel* modelo, const QString& campo);

class TFonteDados : public QObject {
    Q_OBJECT
public:
    explicit TFonteDados(QAbstractItemModel* modelo = nullptr, QObject* pai = nullptr);
    QAbstractItemModel* Modelo() const { return m_modelo; }
    void SetModelo(QAbstractItemModel* modelo);
    int Linha() const { return m_linha; }
    void IrPara(int linha);
    bool Vazio() const;
    bool TemCampo(const QString& campo) const;
    // Raw value of a field on the current row (invalid when missing).
    QVariant Valor(const QString& campo) const;
    // A field exists, the current row exists and the model lets it be edited.
    bool PodeGravar(const QString& campo) const;
    bool Gravar(const QString& campo, const QVariant& valor);

signals:
    // The current row moved or its data changed.
    void DadosMudaram();

private:
    QPointer<QAbstractItemModel> m_modelo;
    int m_linha = 0;
};
