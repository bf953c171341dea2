#include "purchases/telas/FrmCPParcela.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "purchases/entrada/TextosCompras.h"
#include "purchases/telas/ModeloLinhas.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace LinhaDoBanco;

TfrmCPParcela::TfrmCPParcela(TDados& dados, int compra, const Decimal& valor, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_compra(compra), m_valor(valor) {
    setObjectName(QStringLiteral("frmCPParcela"));
    setWindowTitle(QStringLiteral("Contas a Pagar - Parcelas"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(720, 520);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QStringLiteral("As parcelas da compra: gere, confira os vencimentos e conclua.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(20, 10, 20, 6);
    auto* subtotal = Nomeado(new QLabel(TextosCompras::FormatarReais(valor), area), "edtSubtotal");
    edtParcela = Nomeado(new QSpinBox(area), "edtParcela");
    edtParcela->setRange(1, 360);
    edtIntervalo = Nomeado(new QSpinBox(area), "edtIntervalo");
    edtIntervalo->setRange(1, 3650);
    edtIntervalo->setValue(30);
    edtEntrada = Nomeado(new QLineEdit(area), "edtEntrada");
    AceitarSoValor(edtEntrada);
    MostrarValor(edtEntrada, Decimal(0, 2));
    lbTotal = Nomeado(new QLabel(TextosCompras::FormatarReais(valor), area), "edtTotal");
    CampoNaGrade(g, 0, 0, QStringLiteral("SubTotal"), subtotal);
    CampoNaGrade(g, 0, 1, QStringLiteral("Parcelas"), edtParcela);
    CampoNaGrade(g, 0, 2, QStringLiteral("Intervalo"), edtIntervalo);
    CampoNaGrade(g, 0, 3, QStringLiteral("Entrada (dinheiro)"), edtEntrada);
    CampoNaGrade(g, 0, 4, QStringLiteral("Total"), lbTotal);
    caixa->addWidget(area);
    m_modelo = new TModeloLinhas({{QStringLiteral("DOC"), QStringLiteral("Documento")},
                                  {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                                  {QStringLiteral("VALOR"), QStringLiteral("Valor"), 2, true}},
                                 this);
    m_modelo->AoEditar = [this](const TLinha& l, const QString&, const QVariant& v) -> TRecusa {
        const std::optional<Decimal> d = LerValorDigitado(v.toString());
        if (!d || *d <= Decimal() || *d > Decimal::DeInteiro(999999999))
            return TRecusa::Aviso(QStringLiteral("Parcelas da compra"), QString::fromUtf8("Informe um valor acima de zero."));
        m_plano.Parcelas[Int(l, "I")].Valor = d->Arredondado(2);
        return {};
    };
    m_modelo->DepoisDeEditar = [this] { QTimer::singleShot(0, this, [this] { Mostrar(); }); };
    grade = Nomeado(new TGradeBS(this), "grade");
    grade->setModel(m_modelo);
    grade->SetTextoVazio(QString::fromUtf8("Nenhuma parcela: gere com F2 ou use as duplicatas da nota."));
    caixa->addWidget(grade, 1);
    lbSoma = Nomeado(new QLabel(this), "lbSoma");
    lbSoma->setContentsMargins(20, 4, 20, 4);
    caixa->addWidget(lbSoma);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Gerar"), QStringLiteral("Divide o total nas parcelas"), [this] { Gerar(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Cancelar"), QStringLiteral("Volta sem finalizar a compra"), [this] { reject(); }, fnCancelar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Concluir"), QStringLiteral("Confere as parcelas e finaliza a compra"),
                       [this] { Concluir(); }, fnGravar)
        ->setObjectName(QStringLiteral("btConcluir"));
    caixa->addWidget(barra);
    Mostrar();
}

void TfrmCPParcela::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_preparado) return;
    m_preparado = true;
    // Offered once the window is painted, as the operator sees the total.
    QTimer::singleShot(0, this, [this] { UsarDuplicatas(); });
}

void TfrmCPParcela::UsarDuplicatas() {
    LogPasso(QStringLiteral("Compras"), QStringLiteral("Parcelas: buscando duplicatas da nota"), QString::number(m_compra));
    const TPropostaDuplicatas p = PropostaDasDuplicatas(m_dados, m_compra, m_valor);
    if (!p.Titulo.isEmpty() &&
        Confirmar(p.Titulo, p.Mensagem, {}, p.Nota, p.BotaoSim, QStringLiteral("Parcelar manualmente"))) {
        m_plano = PlanoDasDuplicatas(m_dados, m_compra, p.Duplicatas);
        Mostrar();
    }
    edtParcela->setFocus();
}

void TfrmCPParcela::Mostrar() {
    QList<TLinha> linhas;
    Decimal soma(0, 2);
    for (int i = 0; i < m_plano.Parcelas.size(); ++i) {
        const TParcelaCompra& p = m_plano.Parcelas[i];
        linhas.append({{QStringLiteral("I"), i}, {QStringLiteral("DOC"), p.Documento}, {QStringLiteral("VENCIMENTO"), p.Vencimento},
                       {QStringLiteral("VALOR"), V(p.Valor)}});
        soma += p.Valor;
    }
    m_modelo->Carregar(linhas);
    lbSoma->setText(QStringLiteral("TOTAL DAS PARCELAS  ") + TextosCompras::FormatarReais(soma));
}

void TfrmCPParcela::Gerar() {
    TPlanoParcelas plano;
    const TRecusa r = PlanoDividido(m_compra, m_valor, edtParcela->value(), edtIntervalo->value(), ValorDoCampo(edtEntrada),
                                    Relogio::Agora().date(), plano);
    if (!r.Vazia()) return MostrarRecusa(r);
    m_plano = plano;
    lbTotal->setText(TextosCompras::FormatarReais(m_valor - m_plano.Entrada));
    Mostrar();
}

void TfrmCPParcela::Concluir() {
    const TRecusa r = ConferirPlano(m_dados, m_compra, m_valor, m_plano);
    if (!r.Vazia()) return MostrarRecusa(r);
    accept();
}

void TfrmCPParcela::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return Gerar();
    case Qt::Key_F4: return reject();
    case Qt::Key_F5: return Concluir();
    default: QDialog::keyPressEvent(e);
    }
}
