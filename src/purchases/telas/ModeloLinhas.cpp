/*
 * Shows rows of column-to-value pairs in a Qt grid, formats them by column, and hands edits to a
 * rule instead of storing them. Carregar swaps in the rows, data turns a cell into Brazilian text,
 * and setData passes a changed text to AoEditar. The rows change only through Carregar, so
 * DepoisDeEditar is the place to reload after an accepted edit.
 */
#include "purchases/telas/ModeloLinhas.h"

#include "core/dialogs/Dialogo.h"
#include "registers/telas/PecasDasTelas.h"

#include <QDate>
#include <QLocale>

void TModeloLinhas::Carregar(QList<TLinha> linhas) {
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

QVariant TModeloLinhas::data(const QModelIndex& i, int papel) const {
    if (!i.isValid() || i.row() >= m_linhas.size()) return {};
    const TColuna& c = m_colunas[i.column()];
    const QVariant v = m_linhas[i.row()].value(c.Campo);
    if (papel == Qt::TextAlignmentRole) return c.Casas >= 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if ((papel == Qt::BackgroundRole || papel == Qt::ForegroundRole) && CoresDaLinha) {
        const QPair<QColor, QColor> cores = CoresDaLinha(i.row());
        const QColor& cor = papel == Qt::BackgroundRole ? cores.first : cores.second;
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    if (papel != Qt::DisplayRole && papel != Qt::EditRole) return {};
    // A null number stays blank rather than showing as zero; 1234.5 with Casas 2 becomes 1.234,50.
    // The editor opens on this same text.
    if (c.Casas >= 0) {
        if (v.isNull()) return QString();
        const Decimal d = LinhaDoBanco::Dec(m_linhas[i.row()], c.Campo.toLatin1().constData());
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d.ParaDouble(), 'f', c.Casas);
    }
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

QVariant TModeloLinhas::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao < m_colunas.size()) return m_colunas[secao].Titulo;
    return QAbstractTableModel::headerData(secao, o, papel);
}

Qt::ItemFlags TModeloLinhas::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && m_colunas[i.column()].Editavel && AoEditar) f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloLinhas::setData(const QModelIndex& i, const QVariant& valor, int papel) {
    if (papel != Qt::EditRole || !i.isValid() || !AoEditar) return false;
    const TColuna& c = m_colunas[i.column()];
    // Compared as formatted text: over 12,50, typing 12,50 stops here, while 12,5 reaches the
    // rule.
    if (valor.toString() == data(i, Qt::EditRole).toString()) return false;
    // The rule holds a reference into m_linhas, so a reload has to wait for DepoisDeEditar.
    const TRecusa r = AoEditar(m_linhas[i.row()], c.Campo, valor);
    if (!r.Vazia()) {
        MostrarRecusa(r);
        return false;
    }
    if (DepoisDeEditar) DepoisDeEditar();
    return true;
}
