#include "fiscal/files/telas/Aba1601.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const kCampos[] = {"COD_PART_IP", "COD_PART_IT", "TOT_VS", "TOT_ISS", "TOT_OUTROS"};
const char* const kTitulos[] = {"Adm. Pagamentos", "Intermediador", "Total Vendas", "Total Serviço", "Total Outros"};

QString Moeda(const Decimal& v)
{
    QString t = v.ComEscala(2).ParaTexto();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

void MostrarRecusa(const TRecusa& r)
{
    Avisar(r.Titulo.isEmpty() ? QStringLiteral("Atenção") : r.Titulo, r.Mensagem);
}
}

void TModelo1601::Carregar(QList<TLinha1601> linhas)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

QVariant TModelo1601::data(const QModelIndex& i, int papel) const
{
    if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    const TLinha1601& l = m_linhas[i.row()];
    switch (i.column()) {
    case 0: return l.CodPartIp;
    case 1: return l.CodPartIt;
    case 2: return Moeda(l.TotVs);
    case 3: return Moeda(l.TotIss);
    default: return Moeda(l.TotOutros);
    }
}

QVariant TModelo1601::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o != Qt::Horizontal || secao < 0 || secao >= 5)
        return {};
    if (papel == Qt::DisplayRole)
        return QString::fromUtf8(kTitulos[secao]);
    if (papel == Qt::UserRole)
        return QString::fromLatin1(kCampos[secao]);
    return {};
}

Qt::ItemFlags TModelo1601::flags(const QModelIndex& i) const
{
    return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

bool TModelo1601::setData(const QModelIndex& i, const QVariant& valor, int papel)
{
    if (!i.isValid() || papel != Qt::EditRole)
        return false;
    TLinha1601 l = m_linhas[i.row()];
    const QString texto = valor.toString();
    const QString campo = QString::fromLatin1(kCampos[i.column()]);
    TRecusa recusa;
    switch (i.column()) {
    case 0: l.CodPartIp = Dados1601::CodigoDoParticipante(texto); break;
    case 1: l.CodPartIt = texto.trimmed(); break;
    case 2: recusa = Dados1601::LerValor(texto, campo, l.TotVs); break;
    case 3: recusa = Dados1601::LerValor(texto, campo, l.TotIss); break;
    default: recusa = Dados1601::LerValor(texto, campo, l.TotOutros); break;
    }
    // A new row waits for its acquirer before it is stored.
    if (recusa.Vazia() && !(l.Codigo == 0 && l.CodPartIp.isEmpty())) {
        try {
            recusa = Dados1601::Gravar(m_dados, m_dados.idEmpresa, m_dados.idUsuario, l);
        } catch (const std::exception& e) {
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao gravar os dados: ") + MensagemDaExcecao(e));
            return false;
        }
    }
    if (!recusa.Vazia()) {
        MostrarRecusa(recusa);
        return false;
    }
    m_linhas[i.row()] = l;
    emit dataChanged(index(i.row(), 0), index(i.row(), 4));
    return true;
}

bool TModelo1601::insertRows(int linha, int quantas, const QModelIndex& pai)
{
    if (pai.isValid() || quantas < 1)
        return false;
    linha = std::clamp(linha, 0, int(m_linhas.size()));
    beginInsertRows({}, linha, linha + quantas - 1);
    for (int k = 0; k < quantas; ++k)
        m_linhas.insert(linha, TLinha1601{});
    endInsertRows();
    return true;
}

TAba1601::TAba1601(TDados& dados, QWidget* dono) : QWidget(dono), m_dados(dados)
{
    setObjectName(QStringLiteral("Aba1601"));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(16, 12, 16, 12);
    caixa->addWidget(new QLabel(QStringLiteral("Totais das vendas por cartão, por administradora, digitados para o registro 1601 "
                                               "(Central de Configurações: \"Vendeu com cartão\" e registro 1601 digitado)."),
                                this));
    qry1601 = new TModelo1601(dados, this);
    DBGrid1 = new TGradeBS(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(qry1601);
    DBGrid1->SetModelo(gmCadastro);
    DBGrid1->SetEnterComoTab(true);
    DBGrid1->SetBotaoIncluir(true);
    DBGrid1->SetInclusao(true);
    DBGrid1->SetTextoVazio(QStringLiteral("Nenhum total digitado"));
    DBGrid1->setEnabled(false);
    caixa->addWidget(DBGrid1, 1);
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    cxApagarDados = CriarBotaoDaFuncao(this, QStringLiteral("Limpar Dados"), QStringLiteral("Apaga os totais digitados desta empresa"),
                                       [this] { cxApagarDadosClick(); }, fnExcluir);
    cxApagarDados->setObjectName(QStringLiteral("cxApagarDados"));
    cxApagarDados->setEnabled(false);
    linha->addWidget(cxApagarDados);
    caixa->addLayout(linha);
}

void TAba1601::CarregarAdministradoras()
{
    try {
        TColunaBS* c = DBGrid1->Coluna(0);
        c->KeyList.clear();
        c->PickList.clear();
        for (const auto& [codigo, texto] : Dados1601::Administradoras(m_dados)) {
            c->KeyList << codigo;
            c->PickList << texto;
        }
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao carregar dados: ") + MensagemDaExcecao(e));
    }
}

void TAba1601::HabilitarGrade1601()
{
    const bool habilitada = Dados1601::GradeHabilitada(m_dados, m_dados.idEmpresa);
    DBGrid1->setEnabled(habilitada);
    cxApagarDados->setEnabled(habilitada);
    if (!habilitada)
        return;
    CarregarAdministradoras();
    qry1601->Carregar(Dados1601::Listar(m_dados, m_dados.idEmpresa));
}

void TAba1601::cxApagarDadosClick()
{
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza de que deseja apagar todos os dados?"), {}, {},
                   QStringLiteral("Sim"), QStringLiteral("Não")))
        return;
    try {
        Dados1601::LimparDados(m_dados, m_dados.idEmpresa);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao apagar os dados: ") + MensagemDaExcecao(e));
        return;
    }
    qry1601->Carregar(Dados1601::Listar(m_dados, m_dados.idEmpresa));
}
