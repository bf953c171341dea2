/*
 * Lets controls read and write a named field on the current row of an item model. Each access
 * looks the column up again through ColunaDoCampo, so changed headers need no refresh here. Model
 * signals and row moves all end in DadosMudaram, which bound controls can use to reload.
 */
#include "ui/kit/FonteDados.h"

QString NomeDoCampo(const QAbstractItemModel* modelo, int coluna) {
    if (!modelo) return {};
    QString n = modelo->headerData(coluna, Qt::Horizontal, RoleNomeDoCampo).toString();
    if (n.isEmpty()) n = modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    return n.trimmed();
}

int ColunaDoCampo(const QAbstractItemModel* modelo, const QString& campo) {
    const QString c = campo.trimmed();
    if (!modelo || c.isEmpty()) return -1;
    // When two columns share a name, the first one wins.
    for (int i = 0; i < modelo->columnCount(); ++i)
        if (NomeDoCampo(modelo, i).compare(c, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TFonteDados::TFonteDados(QAbstractItemModel* modelo, QObject* pai) : QObject(pai) { SetModelo(modelo); }

void TFonteDados::SetModelo(QAbstractItemModel* modelo) {
    // Without this, the previous model would go on announcing changes for a source that no longer
    // shows it.
    if (m_modelo) m_modelo->disconnect(this);
    m_modelo = modelo;
    m_linha = 0;
    if (modelo) {
        auto aviso = [this] { emit DadosMudaram(); };
        connect(modelo, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) {
                    // Only rows are compared: a change to rows 2..5 is announced when the current
                    // row is 3, whichever column changed.
                    if (m_linha >= a.row() && m_linha <= b.row()) emit DadosMudaram();
                });
        connect(modelo, &QAbstractItemModel::modelReset, this, aviso);
        connect(modelo, &QAbstractItemModel::rowsInserted, this, aviso);
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, aviso);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, aviso);
    }
    // Sent for a null model too, so that controls can drop the old values.
    emit DadosMudaram();
}

void TFonteDados::IrPara(int linha) {
    if (linha == m_linha) return;
    // The row is stored unchecked; outside the model, Valor returns an invalid value and
    // PodeGravar false.
    m_linha = linha;
    emit DadosMudaram();
}

bool TFonteDados::Vazio() const { return !m_modelo || m_modelo->rowCount() == 0; }

bool TFonteDados::TemCampo(const QString& campo) const { return ColunaDoCampo(m_modelo, campo) >= 0; }

QVariant TFonteDados::Valor(const QString& campo) const {
    const int c = ColunaDoCampo(m_modelo, campo);
    // A column of -1 also covers a null model, so it must be tested before rowCount() is called.
    if (c < 0 || m_linha < 0 || m_linha >= m_modelo->rowCount()) return {};
    return m_modelo->index(m_linha, c).data(Qt::EditRole);
}

bool TFonteDados::PodeGravar(const QString& campo) const {
    const int c = ColunaDoCampo(m_modelo, campo);
    if (c < 0 || m_linha < 0 || m_linha >= m_modelo->rowCount()) return false;
    return m_modelo->flags(m_modelo->index(m_linha, c)) & Qt::ItemIsEditable;
}

bool TFonteDados::Gravar(const QString& campo, const QVariant& valor) {
    if (!PodeGravar(campo)) return false;
    // A model that emits dataChanged on success brings the write back as DadosMudaram, before this
    // call returns when the connection is direct.
    return m_modelo->setData(m_modelo->index(m_linha, ColunaDoCampo(m_modelo, campo)), valor, Qt::EditRole);
}
