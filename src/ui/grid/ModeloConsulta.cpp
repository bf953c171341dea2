#include "ui/grid/ModeloConsulta.h"

#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/grid/Grade.h"
#include "ui/kit/FonteDados.h"

#include <QCollator>
#include <QDateTime>
#include <algorithm>
#include <numeric>

TModeloConsulta::TModeloConsulta(QObject* pai) : QAbstractTableModel(pai) {}

TModeloConsulta::~TModeloConsulta() = default;

void TModeloConsulta::CarregarSobDemanda(std::unique_ptr<TConsulta> consulta) {
    consulta->SobDemanda = true;
    if (!consulta->Ativa()) consulta->Abrir();
    const QStringList campos = consulta->NomesDosCampos();
    m_sobDemanda.reset();
    Definir(campos, QList<TTipoCampo>(campos.size(), TTipoCampo::Desconhecido), {});
    m_sobDemanda = std::move(consulta);
    fetchMore({});
}

bool TModeloConsulta::canFetchMore(const QModelIndex& pai) const {
    return !pai.isValid() && m_sobDemanda && m_sobDemanda->TemMais();
}

void TModeloConsulta::fetchMore(const QModelIndex& pai) {
    if (pai.isValid() || !m_sobDemanda) return;
    TConsulta& q = *m_sobDemanda;
    const int antes = q.Linhas();
    q.LerMais(std::max(1, q.Pacote));
    const int depois = q.Linhas();
    if (depois > antes) {
        beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size()) + depois - antes - 1);
        q.IrPara(antes);
        for (int r = antes; r < depois; ++r, q.Proximo()) {
            QVariantList linha;
            linha.reserve(m_campos.size());
            for (int c = 0; c < m_campos.size(); ++c) {
                QVariant v = q.Campo(c).Valor();
                if (m_tipos[c] == TTipoCampo::Desconhecido && !v.isNull()) m_tipos[c] = TipoDoValor(v);
                linha.append(std::move(v));
            }
            m_linhas.push_back(std::move(linha));
            ++m_leituras;
        }
        endInsertRows();
    }
    if (!q.TemMais()) m_sobDemanda.reset();  // all read: the cursor and its transaction are gone
}

void TModeloConsulta::Carregar(TConsulta& consulta) {
    m_sobDemanda.reset();
    if (!consulta.Ativa()) consulta.Abrir();
    const QStringList campos = consulta.NomesDosCampos();
    QList<TTipoCampo> tipos(campos.size(), TTipoCampo::Desconhecido);
    std::vector<QVariantList> linhas;
    linhas.reserve(size_t(consulta.Linhas()));
    for (consulta.Primeiro(); !consulta.Eof(); consulta.Proximo()) {
        QVariantList linha;
        linha.reserve(campos.size());
        for (int c = 0; c < campos.size(); ++c) {
            QVariant v = consulta.Campo(c).Valor();
            if (tipos[c] == TTipoCampo::Desconhecido && !v.isNull()) tipos[c] = TipoDoValor(v);
            linha.append(std::move(v));
        }
        linhas.push_back(std::move(linha));
        ++m_leituras;
    }
    Definir(campos, tipos, std::move(linhas));
}

void TModeloConsulta::Definir(const QStringList& campos, const QList<TTipoCampo>& tipos,
                              std::vector<QVariantList> linhas) {
    beginResetModel();
    m_campos = campos;
    m_tipos = tipos;
    while (m_tipos.size() < m_campos.size()) m_tipos.append(TTipoCampo::Desconhecido);
    m_linhas = std::move(linhas);
    endResetModel();
}

TTipoCampo TModeloConsulta::Tipo(int coluna) const {
    return coluna >= 0 && coluna < m_tipos.size() ? m_tipos[coluna] : TTipoCampo::Desconhecido;
}

QVariant TModeloConsulta::Valor(int linha, int coluna) const {
    if (linha < 0 || linha >= int(m_linhas.size()) || coluna < 0 || coluna >= m_campos.size()) return {};
    return m_linhas[size_t(linha)].value(coluna);
}

int TModeloConsulta::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }
int TModeloConsulta::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_campos.size()); }

QVariant TModeloConsulta::data(const QModelIndex& i, int papel) const {
    if (!i.isValid()) return {};
    const QVariant& v = m_linhas[size_t(i.row())].at(i.column());
    if (papel == Qt::EditRole) return v;
    if (papel == Qt::DisplayRole) {
        const TTipoCampo t = Tipo(i.column());
        return TextoDeExibicao(v, t == TTipoCampo::Desconhecido ? TipoDoValor(v) : t);
    }
    return {};
}

bool TModeloConsulta::setData(const QModelIndex& i, const QVariant& v, int papel) {
    if (!i.isValid() || papel != Qt::EditRole || m_somenteLeitura) return false;
    QVariant valor = v;
    // Values keep the field's kind: a typed decimal text becomes a Decimal.
    if (Tipo(i.column()) == TTipoCampo::Decimal && v.metaType().id() == QMetaType::QString) {
        const auto d = Decimal::Ler(v.toString());
        if (!d && !v.toString().trimmed().isEmpty()) return false;
        valor = d ? QVariant::fromValue(*d) : QVariant();
    } else if (Tipo(i.column()) == TTipoCampo::Inteiro && v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok && !v.toString().trimmed().isEmpty()) return false;
        valor = ok ? QVariant(n) : QVariant();
    } else if (Tipo(i.column()) == TTipoCampo::Data && v.metaType().id() == QMetaType::QDateTime) {
        valor = v.toDateTime().date();
    }
    m_linhas[size_t(i.row())][i.column()] = valor;
    emit dataChanged(i, i);
    return true;
}

Qt::ItemFlags TModeloConsulta::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_somenteLeitura) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloConsulta::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o != Qt::Horizontal || secao < 0 || secao >= m_campos.size()) return {};
    if (papel == Qt::DisplayRole || papel == RoleNomeDoCampo) return m_campos[secao];
    if (papel == RoleTipoDoCampo) return int(Tipo(secao));
    return {};
}

bool TModeloConsulta::insertRows(int linha, int n, const QModelIndex& pai) {
    if (pai.isValid() || m_somenteLeitura || linha < 0 || linha > rowCount() || n <= 0) return false;
    beginInsertRows({}, linha, linha + n - 1);
    for (int k = 0; k < n; ++k) {
        QVariantList vazia;
        for (int c = 0; c < m_campos.size(); ++c) vazia.append(QVariant());
        m_linhas.insert(m_linhas.begin() + linha, vazia);
    }
    endInsertRows();
    return true;
}

bool TModeloConsulta::removeRows(int linha, int n, const QModelIndex& pai) {
    if (pai.isValid() || m_somenteLeitura || linha < 0 || n <= 0 || linha + n > rowCount()) return false;
    beginRemoveRows({}, linha, linha + n - 1);
    m_linhas.erase(m_linhas.begin() + linha, m_linhas.begin() + linha + n);
    endRemoveRows();
    return true;
}

int CompararValores(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull() || !a.isValid(), nb = b.isNull() || !b.isValid();
    if (na || nb) return na == nb ? 0 : na ? -1 : 1;
    auto sinal = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (TipoDoValor(a)) {
    case TTipoCampo::Decimal: {
        const auto o = a.value<Decimal>() <=> b.value<Decimal>();
        return o < 0 ? -1 : o > 0 ? 1 : 0;
    }
    case TTipoCampo::Inteiro: return sinal(a.toLongLong(), b.toLongLong());
    case TTipoCampo::Flutuante: return sinal(a.toDouble(), b.toDouble());
    case TTipoCampo::Data: return sinal(a.toDate(), b.toDate());
    case TTipoCampo::DataHora: return sinal(a.toDateTime(), b.toDateTime());
    case TTipoCampo::Hora: return sinal(a.toTime(), b.toTime());
    case TTipoCampo::Booleano: return sinal(a.toBool(), b.toBool());
    default: {
        static const QCollator colador(QLocale(QLocale::Portuguese, QLocale::Brazil));
        return sinal(colador.compare(a.toString(), b.toString()), 0);
    }
    }
}

void TModeloConsulta::sort(int coluna, Qt::SortOrder ordem) {
    if (coluna < 0 || coluna >= m_campos.size()) return;
    while (canFetchMore({})) fetchMore({});  // a sort needs every row
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> ordemDasLinhas(m_linhas.size());
    std::iota(ordemDasLinhas.begin(), ordemDasLinhas.end(), 0);
    std::stable_sort(ordemDasLinhas.begin(), ordemDasLinhas.end(), [&](int x, int y) {
        const int c = CompararValores(m_linhas[size_t(x)].at(coluna), m_linhas[size_t(y)].at(coluna));
        return ordem == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<int> novaPosicao(m_linhas.size());
    std::vector<QVariantList> linhas;
    linhas.reserve(m_linhas.size());
    for (size_t k = 0; k < ordemDasLinhas.size(); ++k) {
        novaPosicao[size_t(ordemDasLinhas[k])] = int(k);
        linhas.push_back(std::move(m_linhas[size_t(ordemDasLinhas[k])]));
    }
    m_linhas = std::move(linhas);
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList depois;
    for (const QModelIndex& i : antes) depois.append(index(novaPosicao[size_t(i.row())], i.column()));
    changePersistentIndexList(antes, depois);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MostrarLinhas(TGradeBS* grade, TModeloConsulta* modelo, const std::vector<TColunaDeLista>& colunas,
                   std::vector<QVariantList> linhas) {
    QStringList campos;
    QList<TTipoCampo> tipos;
    for (const TColunaDeLista& c : colunas) {
        campos << QLatin1String(c.Campo);
        tipos << c.Tipo;
    }
    modelo->Definir(campos, tipos, std::move(linhas));
    for (const TColunaDeLista& c : colunas)
        if (TColunaBS* coluna = grade->ColunaDoCampo(QLatin1String(c.Campo))) {
            coluna->SetTitulo(QString::fromUtf8(c.Titulo));
            coluna->SetLargura(c.Largura);
        }
}

void CarregarEmLeitura(TModeloConsulta& modelo, TConexao& conexao, const std::function<void(TConsulta&)>& abrir) {
    TTransacao tr(conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(conexao, &tr);
    abrir(q);
    modelo.Carregar(q);
    q.Fechar();
    tr.Commit();
}
