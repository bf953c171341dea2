#include "pos/telas/FrmConsultaTransacoesSuperTEF.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QString kFormato = QStringLiteral("dd/MM/yyyy");
}

TfrmConsultaTransacoesSuperTEF::TfrmConsultaTransacoesSuperTEF(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmConsultaTransacoesSuperTEF"));
    setWindowTitle(QString::fromUtf8("Consulta de Transações SuperTEF"));
    setModal(true);
    setFont(FonteDoTexto(12));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Consulta de Transações SuperTEF"),
                                QStringLiteral("Pagamentos com cartão feitos pelo SuperTEF; o Sincronizar busca o período na API.")));
    auto* filtros = new QHBoxLayout;
    filtros->setContentsMargins(16, 10, 16, 6);
    const QDate hoje = Relogio::Agora().date();
    edtDe = new QLineEdit(QDate(hoje.year(), hoje.month(), 1).toString(kFormato), this);
    edtAte = new QLineEdit(hoje.toString(kFormato), this);
    for (QLineEdit* e : {edtDe, edtAte}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setFixedWidth(110);
    }
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte->setObjectName(QStringLiteral("edtAte"));
    cbBandeira = new QComboBox(this);
    cbBandeira->setObjectName(QStringLiteral("cbBandeira"));
    cbBandeira->setMinimumWidth(140);
    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems(FiltrosDeStatusSuperTEF());
    filtros->addWidget(new QLabel(QString::fromUtf8("Período"), this));
    filtros->addWidget(edtDe);
    filtros->addWidget(edtAte);
    filtros->addSpacing(12);
    filtros->addWidget(new QLabel(QStringLiteral("Bandeira"), this));
    filtros->addWidget(cbBandeira);
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this));
    filtros->addWidget(cbStatus);
    filtros->addStretch();
    v->addLayout(filtros);
    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(16, 0, 16, 0);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    memoDetalhe = new QPlainTextEdit(this);
    memoDetalhe->setObjectName(QStringLiteral("memoDetalhe"));
    memoDetalhe->setReadOnly(true);
    memoDetalhe->setFixedWidth(320);
    meio->addWidget(grade, 1);
    meio->addWidget(memoDetalhe);
    v->addLayout(meio, 1);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Filtrar"), QStringLiteral("Lista o que está gravado"), [this] {
        try {
            Atualizar(false);
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    }, fnConsultar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Sincronizar SuperTEF"), QString::fromUtf8("Busca o período no serviço"), [this] {
        try {
            Atualizar(true);
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    }, fnProcessar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    v->addWidget(rodape);
    resize(1100, 600);
    InstalarFocoSublinhado(this);
    cbBandeira->addItems(BandeirasSuperTEF(m_dados));
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostrarDetalhe(); });
    try {
        Atualizar(true);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmConsultaTransacoesSuperTEF::Atualizar(bool sincronizar) {
    const auto [de, ate] = PeriodoSuperTEF(edtDe->text(), edtAte->text());
    if (sincronizar) {
        IConsultaSuperTEF* servico = ConsultaSuperTEF();
        if (!servico) {
            LogInfo(QStringLiteral("PDV"), QStringLiteral("supertef sem cliente"), QStringLiteral("a consulta mostra o que esta gravado"));
        } else {
            try {
                servico->SincronizarPagamentosPeriodo(m_dados, de, ate);
            } catch (const std::exception& e) {
                Avisar(QString::fromUtf8("Atenção"),
                       QStringLiteral("Nao foi possivel sincronizar com o SuperTEF agora.\n") + MensagemDaExcecao(e));
            }
        }
    }
    TConsulta q(m_dados.Conexao);
    PrepararTransacoesSuperTEF(m_dados, de, ate, cbBandeira->currentText(), cbStatus->currentText(), q);
    q.Abrir();
    m_modelo->Carregar(q);
    const QStringList titulos = {QString(), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("NSU"),
                                 QStringLiteral("Valor"), QStringLiteral("Bandeira"), QStringLiteral("Tipo"),
                                 QStringLiteral("Status"), QStringLiteral("ID SuperTEF")};
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        grade->Coluna(i)->SetVisivel(i > 0 && i < titulos.size());
        if (i < titulos.size()) grade->Coluna(i)->SetTitulo(titulos[i]);
    }
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    MostrarDetalhe();
}

void TfrmConsultaTransacoesSuperTEF::MostrarDetalhe() {
    const QModelIndex i = grade->currentIndex();
    std::optional<TLinhaSuperTEF> linha;
    std::optional<QJsonObject> detalhe;
    if (i.isValid() && i.row() < m_modelo->rowCount()) {
        const QStringList c = m_modelo->Campos();
        const auto valor = [&](const char* nome) { return m_modelo->Valor(i.row(), c.indexOf(QLatin1String(nome))); };
        TLinhaSuperTEF l;
        l.Id = valor("ID_SUPERTEF").toLongLong();
        l.Nsu = valor("NSU").toString();
        l.Valor = Decimal::Ler(valor("VALOR").toString()).value_or(Decimal());
        if (valor("VALOR").canConvert<Decimal>()) l.Valor = valor("VALOR").value<Decimal>();
        l.Bandeira = valor("BANDEIRA").toString();
        l.Tipo = valor("TIPO").toString();
        l.Status = valor("STATUS").toString();
        l.Autorizacao = valor("CODIGOAUTORIZACAO").toString();
        l.Rede = valor("REDE").toString();
        l.Titular = valor("DONOCARTAO").toString();
        l.Parcelas = valor("PARCELAS").toInt();
        linha = l;
        if (l.Id > 0 && ConsultaSuperTEF()) {
            try {
                detalhe = ConsultaSuperTEF()->GetPaymentDetail(m_dados, l.Id);
            } catch (const std::exception& e) {
                LogAviso(QStringLiteral("PDV"), QStringLiteral("detalhe supertef"), MensagemDaExcecao(e));
            }
        }
    }
    memoDetalhe->setPlainText(TextoDoDetalheSuperTEF(linha, detalhe));
}
