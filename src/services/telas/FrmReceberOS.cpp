/*
 * Receives the pending amount of an order, either at once through one or more payment forms or as
 * instalments in the receivables. The typed amounts live in the model m_modelo, whose row i
 * belongs to m_formas[i]; each edit recomputes the totals against m_pendente. Confirming at once
 * checks everything first and then records the forms one by one, each by the path its settings ask
 * for: card, PIX or plain receipt. A failure half way keeps the forms already recorded, empties
 * their cells and reads the pending amount again, so a second confirmation covers only what is
 * left.
 */
#include "services/telas/FrmReceberOS.h"

#include "checkout/CobrancaCartoes.h"
#include "checkout/CobrancaPix.h"
#include "checkout/DmPix.h"
#include "checkout/telas/FrmAguardarGeracaoPix.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "pos/RegrasPagamento.h"
#include "pos/telas/FrmAbreCaixa.h"
#include "registers/Moeda.h"
#include "pos/TefDigital.h"
#include "services/OSController.h"
#include "services/os/CartaoOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
const QString kReceber = QStringLiteral("Receber");
QString RS(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }

QLabel* Rotulo(const QString& texto, QWidget* pai, int tamanho = 11, bool negrito = true) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(tamanho, negrito));
    return l;
}
}  // namespace

// Builds both pages, connects the signals and only then loads data. The forms are loaded before
// the summary, because AtualizarResumo ends by computing totals from the grid's rows.
TfrmReceberOS::TfrmReceberOS(TDados& dados, int os, QWidget* dono) : QDialog(dono), m_dados(dados), m_os(os) {
    setObjectName(QStringLiteral("frmReceberOS"));
    setWindowTitle(QStringLiteral("Receber da OS"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(620, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Receber da OS ") + QString::number(os),
                                    QString::fromUtf8("O valor recebido entra no caixa aberto do operador.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 10, 16, 10);
    lblResumo = Rotulo({}, area, 11, false);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblPendente = Rotulo({}, area, 14);
    lblPendente->setObjectName(QStringLiteral("lblPendente"));
    col->addWidget(lblResumo);
    col->addWidget(lblPendente);
    auto* modos = new QHBoxLayout;
    rbAVista = new QRadioButton(QString::fromUtf8("Á vista (uma ou mais formas)"), area);
    rbAVista->setObjectName(QStringLiteral("rbAVista"));
    rbAPrazo = new QRadioButton(QStringLiteral("A prazo (parcelas no receber)"), area);
    rbAPrazo->setObjectName(QStringLiteral("rbAPrazo"));
    modos->addWidget(rbAVista);
    modos->addWidget(rbAPrazo);
    modos->addStretch();
    col->addLayout(modos);

    m_paginas = new QStackedWidget(area);
    auto* vista = new QWidget(m_paginas);
    auto* cv = new QVBoxLayout(vista);
    cv->setContentsMargins(0, 0, 0, 0);
    m_modelo = new QStandardItemModel(0, 2, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral(" Forma de pagamento"), QStringLiteral("Valor R$")});
    dgFormas = new TGradeBS(vista);
    dgFormas->setObjectName(QStringLiteral("dgFormas"));
    dgFormas->SetBotaoIncluir(false);
    dgFormas->setModel(m_modelo);
    cv->addWidget(dgFormas, 1);
    lblInformado = Rotulo({}, vista);
    lblInformado->setObjectName(QStringLiteral("lblInformado"));
    lblRestante = Rotulo({}, vista);
    lblRestante->setObjectName(QStringLiteral("lblRestante"));
    lblTroco = Rotulo({}, vista);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    cv->addWidget(lblInformado);
    cv->addWidget(lblRestante);
    cv->addWidget(lblTroco);
    m_paginas->addWidget(vista);

    auto* prazo = new QWidget(m_paginas);
    auto* g = new QGridLayout(prazo);
    edtParcelas = new QLineEdit(QStringLiteral("1"), prazo);
    edtParcelas->setObjectName(QStringLiteral("edtParcelas"));
    edtParcelas->setMaxLength(3);
    // The first due date is proposed 30 days after the date of Relogio and stays editable.
    edtVencimento = new QDateEdit(Relogio::Agora().date().addDays(30), prazo);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    edtVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtVencimento->setCalendarPopup(true);
    edtIntervalo = new QLineEdit(QStringLiteral("30"), prazo);
    edtIntervalo->setObjectName(QStringLiteral("edtIntervalo"));
    edtIntervalo->setMaxLength(3);
    g->addWidget(Rotulo(QString::fromUtf8("Nº de parcelas"), prazo), 0, 0);
    g->addWidget(Rotulo(QString::fromUtf8("1º vencimento"), prazo), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Intervalo (dias)"), prazo), 0, 2);
    g->addWidget(edtParcelas, 1, 0);
    g->addWidget(edtVencimento, 1, 1);
    g->addWidget(edtIntervalo, 1, 2);
    g->addWidget(Rotulo(QString::fromUtf8("Parcela o SALDO PENDENTE inteiro no contas à receber."), prazo, 11, false), 2, 0, 1, 3);
    g->setRowStretch(3, 1);
    m_paginas->addWidget(prazo);
    col->addWidget(m_paginas, 1);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Confirmar"), QStringLiteral("Registra o recebimento"), [this] { Confirmar(); },
                       fnGravar)
        ->setObjectName(QStringLiteral("btnConfirmar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Fecha sem receber"), [this] { reject(); },
                       fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);

    // A shortcut, not a key handler: the grid would take F2 as "edit the cell".
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] {
        // The value being typed counts before confirming.
        if (dgFormas->Editando()) dgFormas->setFocus();
        Confirmar();
    });
    // Page numbers follow the order in which the pages were added: 0 is the grid of forms, 1 the
    // instalment fields. One connection is enough, because the two radio buttons share a parent
    // and checking one unchecks the other.
    connect(rbAVista, &QRadioButton::toggled, this, [this](bool v) { m_paginas->setCurrentIndex(v ? 0 : 1); });
    connect(m_modelo, &QStandardItemModel::itemChanged, this, [this] { RecalcularTotais(); });
    // Connected after setModel, since a view gets a new selection model with each model; a
    // connection made earlier would listen to the wrong one.
    connect(dgFormas->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MostrarValores(); });
    CarregarFormas();
    AtualizarResumo();
    // Checked after the connection above, so the change of state also passes through the code that
    // selects the page.
    rbAVista->setChecked(true);
    InstalarFocoSublinhado(this);
    // Cash is the usual form: its value cell is ready for typing.
    for (qsizetype i = 0; i < m_formas.size(); ++i)
        if (m_formas[i].Dinheiro()) {
            dgFormas->setCurrentIndex(m_modelo->index(int(i), 1));
            break;
        }
    dgFormas->setFocus();
}

// Keeps m_formas and the grid's rows in step: row i of one is row i of the other, and the amounts
// travel as a plain vector in that same order. Sorting or filtering only one of them would record
// money under another form.
void TfrmReceberOS::CarregarFormas() {
    m_formas = FormasDeRecebimentoOS(m_dados);
    m_modelo->setRowCount(0);
    for (const TFormaRecebimentoOS& f : m_formas) {
        auto* desc = new QStandardItem(QStringLiteral(" ") + f.Descricao);
        desc->setEditable(false);
        auto* valor = new QStandardItem();
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modelo->appendRow({desc, valor});
    }
    dgFormas->Coluna(0)->SetLargura(360);
    dgFormas->Coluna(1)->SetLargura(140);
    dgFormas->Coluna(0)->SomenteLeitura = true;
}

// Reads the order's totals and client again from the data. It also runs after a failure, when some
// forms may already be recorded, so that a new attempt starts from the current pending amount and
// not from the one read when the window opened.
void TfrmReceberOS::AtualizarResumo() {
    const TResumoReceberOS r = LerResumoReceberOS(m_dados, m_os);
    m_pendente = r.Pendente;
    m_cliente = r.Cliente;
    lblResumo->setText(QStringLiteral("Total: ") + RS(r.Total) + QStringLiteral("   |   Recebido: ") + RS(r.Recebido) +
                       QStringLiteral("   |   Parcelado: ") + RS(r.Parcelado));
    lblPendente->setText(QStringLiteral("Pendente: ") + RS(m_pendente));
    RecalcularTotais();
}

// Gives one amount per row, with the cells read as they stand, so the same index serves for
// m_formas and for this vector.
std::vector<Decimal> TfrmReceberOS::Valores() const {
    std::vector<Decimal> v;
    for (int i = 0; i < m_modelo->rowCount(); ++i) v.push_back(ValorDigitadoOS(m_modelo->item(i, 1)->text()));
    return v;
}

// An index outside the grid is ignored. Setting the text raises itemChanged, so the totals follow
// just as they do after typing.
void TfrmReceberOS::DefinirValor(int i, const QString& texto) {
    if (i >= 0 && i < m_modelo->rowCount()) m_modelo->item(i, 1)->setText(texto);
}

void TfrmReceberOS::MostrarValores() {
    // Leaving a cell shows every amount again in the money mask.
    const QSignalBlocker quieto(m_modelo);
    const std::vector<Decimal> v = Valores();
    // Amounts that are not above zero are shown as an empty cell, so unused forms stay blank.
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        m_modelo->item(i, 1)->setText(v[size_t(i)] > Decimal() ? MoedaComMilhar(v[size_t(i)]) : QString());
    dgFormas->viewport()->update();
}

// Shows how the typed amounts stand against the pending one. With 100 pending and 60 typed, the
// remainder shown is 40 and the change label is emptied. With 120 typed the subtraction would give
// -20, so the remainder is written as zero and the label below tells whether cash covers the
// excess.
void TfrmReceberOS::RecalcularTotais() {
    const TTotaisReceberOS t = TotaisReceberOS(m_formas, Valores(), m_pendente);
    lblInformado->setText(QStringLiteral("Informado: ") + RS(t.Informado));
    if (t.TemExcesso()) {
        lblRestante->setText(QStringLiteral("Restante: R$ 0,00"));
        if (t.TrocoCoberto()) {
            lblTroco->setText(QStringLiteral("TROCO (dinheiro): ") + RS(t.Excesso));
            lblTroco->setStyleSheet(QStringLiteral("color: #198754;"));
        } else {
            lblTroco->setText(QStringLiteral("Excedente sem DINHEIRO suficiente!"));
            lblTroco->setStyleSheet(QStringLiteral("color: #DC3545;"));
        }
    } else {
        lblRestante->setText(QStringLiteral("Restante: ") + RS((m_pendente - t.Informado).Arredondado(2)));
        lblTroco->clear();
    }
}

// Inside this class the plain name Confirmar means this method, so the yes or no question of the
// dialogs unit has to be called as ::Confirmar.
void TfrmReceberOS::Confirmar() {
    if (rbAPrazo->isChecked()) ConfirmarParcelas();
    else ConfirmarAVista();
}

// Ignores the amounts typed in the grid: this path sends no value, only the number of instalments,
// the first due date and the interval.
void TfrmReceberOS::ConfirmarParcelas() {
    bool ok = false;
    int parcelas = edtParcelas->text().trimmed().toInt(&ok);
    // Text that does not convert, such as an empty field, falls back to 1 instalment here and to
    // 30 days below. A typed 0 does convert and is passed on as 0.
    if (!ok) parcelas = 1;
    int intervalo = edtIntervalo->text().trimmed().toInt(&ok);
    if (!ok) intervalo = 30;
    QString msg;
    if (!TOSController::GerarParcelasOS(m_dados, m_os, parcelas, edtVencimento->date(), intervalo, msg)) {
        Avisar(QString::fromUtf8("Atenção"), msg);
        // The summary is read again on a refusal and the window stays open, with the fields kept
        // for another try.
        AtualizarResumo();
        return;
    }
    m_fez = true;
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Parcela(s) gerada(s) no contas a receber."));
    accept();
}

// Checks the part of the payment that uses the client's credit. With no credit in use it passes at
// once, so an order without an identified client can still be paid by other forms.
bool TfrmReceberOS::CreditoConfere(const Decimal& credito) {
    if (credito <= Decimal()) return true;
    const QString titulo = QString::fromUtf8("Crédito de cliente");
    if (m_cliente <= 0 || m_cliente == ClientePadraoOS(m_dados)) {
        Avisar(titulo, QString::fromUtf8("Crédito de cliente exige a OS com o CLIENTE identificado (não pode ser o consumidor "
                                         "final)."));
        return false;
    }
    const Decimal saldo = SaldoCreditoDoClienteOS(m_dados, m_cliente);
    // The comparison leaves a small margin above the balance, so a credit equal to the balance
    // passes.
    if (credito > saldo + Decimal(5, 3)) {
        Avisar(titulo, QString::fromUtf8("Saldo de crédito insuficiente.\r\nSaldo do cliente: R$ ") + MoedaComMilhar(saldo) +
                           QString::fromUtf8("\r\nInformado em crédito: R$ ") + MoedaComMilhar(credito));
        return false;
    }
    return true;
}

// Answers whether the operator's cash register is open, offering to open it when it is not.
bool TfrmReceberOS::CaixaAberto() {
    if (ConferirCaixaAbertoOS(m_dados)) return true;
    if (!::Confirmar(QStringLiteral("Caixa fechado"),
                     QString::fromUtf8("O caixa do operador está FECHADO.\r\nPara receber à vista o valor precisa entrar na "
                                       "gaveta do caixa aberto (fechamento de caixa).\r\n\r\nSIM = abrir o caixa agora (mesma "
                                       "tela da venda/PDV)\r\nNÃO = voltar sem receber")))
        return false;
    // The opening screen runs with tela set to "OS", and the previous value is put back
    // afterwards, so the rest of the program does not keep the borrowed one. The inner block ends
    // the dialog's life before that happens.
    const QString telaAntes = m_dados.tela;
    m_dados.tela = QStringLiteral("OS");
    {
        TfrmAbreCaixa abre(m_dados, this);
        abre.exec();
    }
    m_dados.tela = telaAntes;
    // The state is asked for again instead of trusting the dialog's result, since the operator may
    // leave it without opening anything.
    if (ConferirCaixaAbertoOS(m_dados)) return true;
    Avisar(QStringLiteral("Caixa fechado"), QString::fromUtf8("O caixa continua fechado. O recebimento não foi feito."));
    return false;
}

// Works in two stages. Up to the computation of gravar nothing is recorded and any refusal leaves
// the order as it was. After it each form is recorded by its own call, with no single transaction
// around them, so returning from the middle leaves the earlier forms in place.
void TfrmReceberOS::ConfirmarAVista() {
    const std::vector<Decimal> valores = Valores();
    const TTotaisReceberOS t = TotaisReceberOS(m_formas, valores, m_pendente);
    for (qsizetype i = 0; i < m_formas.size(); ++i) {
        const TFormaRecebimentoOS& f = m_formas[i];
        // Only forms with an amount are tested; a form paid later may sit in the grid as long as
        // its cell is empty.
        if (valores[size_t(i)] > Decimal() && PagamentoAPrazo(f.Tipo, f.UsaCredito)) {
            LogAviso(QStringLiteral("OS"), QStringLiteral("recebimento a vista com forma a prazo recusado"),
                     QStringLiteral("OS %1 | forma %2 | tipo %3").arg(m_os).arg(f.Descricao, f.Tipo));
            Avisar(kReceber, QString::fromUtf8("A forma \"") + f.Descricao +
                                 QString::fromUtf8("\" é a prazo: o cliente paga depois, e no recebimento à vista ela entraria "
                                                   "no caixa como dinheiro recebido.\r\n\r\nPara receber nela, use \"A prazo "
                                                   "(parcelas no receber)\": as parcelas vão para o Contas a Receber, e o boleto "
                                                   "sai de lá."));
            return;
        }
    }
    // A total up to this bound counts as nothing entered, so the test does not depend on an exact
    // zero.
    if (t.Informado <= Decimal(4, 3)) {
        Avisar(kReceber, QStringLiteral("Informe o valor em pelo menos uma forma de pagamento."));
        return;
    }
    if (t.TemExcesso()) {
        if (!t.TrocoCoberto()) {
            Avisar(kReceber, QStringLiteral("O total informado (") + RS(t.Informado) + QStringLiteral(") passa do pendente (") +
                                 RS(m_pendente) +
                                 QString::fromUtf8(") e o excedente não está em DINHEIRO.\r\nSó existe troco de DINHEIRO."));
            return;
        }
        // Even when cash covers the excess, the operator has to agree to the change before
        // anything is recorded.
        if (!::Confirmar(QStringLiteral("Troco"), QStringLiteral("Troco em dinheiro: ") + RS(t.Excesso) +
                                                      QStringLiteral(".\r\nConfirmar o recebimento?")))
            return;
    }
    // The credit is checked before the cash register, so a payment that would be refused anyway
    // does not lead the operator to open one.
    if (!CreditoConfere(t.Credito)) return;
    if (!CaixaAberto()) return;
    // What is recorded comes from here and not from the cells, because the typed total may pass
    // the pending amount, as with 120 in cash for 100 pending. It is computed once, before the
    // loop, so emptying cells along the way does not change the amounts still to come.
    const std::vector<Decimal> gravar = ValoresAGravarOS(m_formas, valores, m_pendente);
    for (qsizetype i = 0; i < m_formas.size(); ++i) {
        const TFormaRecebimentoOS& f = m_formas[i];
        if (gravar[size_t(i)] <= Decimal()) continue;
        QString referencia;
        // The order of these tests matters. A form marked UsaSTef takes the card path only if the
        // company uses SuperTEF; otherwise it goes on to the UsaTef test and, if that is not set,
        // may end as a plain receipt.
        if (f.UsaSTef && EmpresaUsaSuperTef(m_dados)) {
            // The card is recorded by its own write, the charge kept until then.
            if (!ReceberNoCartao(f, gravar[size_t(i)])) {
                AtualizarResumo();
                return;
            }
            // Set after each recorded form and not at the end, because a later one may fail and
            // the order has received money all the same.
            m_fez = true;
            m_modelo->item(int(i), 1)->setText({});
            continue;
        }
        // Stops at this form: those before it stay recorded and those after it are not tried.
        if (f.UsaTef) {
            Avisar(QStringLiteral("TEF"),
                   QString::fromUtf8("Esta forma está marcada para TEF de PINPAD, que ainda não foi liberado no recebimento da OS "
                                     "(será habilitado após validação com o equipamento).\r\nUse uma forma POS (SuperTEF) ou "
                                     "registre por outra forma."));
            AtualizarResumo();
            return;
        }
        QList<TPixDaOS> pix;
        // On success a static PIX returns a reference and an empty list, so it goes on to the
        // plain receipt below. A dynamic one brings its finished charges in pix and is recorded by
        // the block that follows.
        if (f.Tipo == QLatin1String("I") && !ReceberNoPix(f.Codigo, gravar[size_t(i)], referencia, pix)) {
            AtualizarResumo();
            return;
        }
        if (!pix.isEmpty()) {
            // Every charge of the split is one payment, all in one write.
            QString msg;
            if (!RegistrarPixDaOS(m_dados, m_os, f.Codigo, pix, msg)) {
                Avisar(kReceber, QString::fromUtf8("Falha na forma \"") + f.Descricao + QStringLiteral("\": ") + msg +
                                     QString::fromUtf8("\r\nAs formas já confirmadas permanecem registradas - ajuste e confirme o "
                                                       "restante."));
                AtualizarResumo();
                return;
            }
            m_fez = true;
            m_modelo->item(int(i), 1)->setText({});
            continue;
        }
        QString msg;
        // The client goes along only for a form that uses credit; the others send 0.
        if (!TOSController::ReceberOS(m_dados, m_os, gravar[size_t(i)], f.Codigo, referencia, f.UsaCredito ? m_cliente : 0,
                                      msg)) {
            // A reference exists at this point only for a PIX, where the payer's money has moved
            // although the receipt was refused. What became of it is added to the message, which
            // still begins with the reason for the failure.
            if (!referencia.isEmpty()) msg += DevolverPixNaoRegistrado(referencia, msg);
            Avisar(kReceber, QString::fromUtf8("Falha na forma \"") + f.Descricao + QStringLiteral("\": ") + msg +
                                 QString::fromUtf8("\r\nAs formas já confirmadas permanecem registradas - ajuste e confirme o "
                                                   "restante."));
            AtualizarResumo();
            return;
        }
        m_fez = true;
        // A row recorded is not recorded again if a later one fails.
        m_modelo->item(int(i), 1)->setText({});
    }
    AtualizarResumo();
    Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Recebimento registrado no caixa."));
    accept();
}

// Charges one form on the card and answers whether it went through. Leaving one of the choices
// returns false with no message; a refusal by ReceberOSNoCartao shows its reason.
bool TfrmReceberOS::ReceberNoCartao(const TFormaRecebimentoOS& f, const Decimal& valor) {
    TCartaoOS c;
    c.OS = m_os;
    c.Forma = f.Codigo;
    c.Valor = valor;
    c.Tipo = f.Tipo;
    // The types in this list are charged in one go: a single instalment and financing 1, whatever
    // the form's own settings say.
    const bool umaVez = QStringList({"E", "I", "O", "P", "R"}).contains(f.Tipo);
    const int maximo = umaVez ? 1 : std::max(1, f.TefParcelas);
    c.Financiamento = umaVez ? 1 : f.TefFinanciamento;
    // A form with no financing of its own makes the operator choose; if the value is still below
    // 1, nothing is charged.
    if (c.Financiamento < 1) c.Financiamento = EscolherTipoFinanciamento();
    if (c.Financiamento < 1) return false;
    // The number of instalments is asked for only when there is a choice. A form of type C with
    // TefParcelas 6 and financing 2 asks for up to 6; with financing 1, or with TefParcelas 0,
    // which max raises to 1, the question is skipped and Parcelas keeps its initial value.
    if (maximo > 1 && (f.Tipo == QLatin1String("C") || f.Tipo == QLatin1String("A")) && c.Financiamento != 1) {
        c.Parcelas = EscolherQuantidadeParcelas(maximo);
        if (c.Parcelas < 1) return false;
    }
    c.Pagador = PagadorDaOS(m_dados, m_cliente);
    QString msg;
    if (ReceberOSNoCartao(m_dados, c, msg)) return true;
    Avisar(QStringLiteral("TEF POS"), msg);
    return false;
}

// Receives one PIX and, on success, fills the two output arguments; on the paths that return false
// they stay as the caller passed them.
bool TfrmReceberOS::ReceberNoPix(int forma, const Decimal& valor, QString& referencia, QList<TPixDaOS>& pix) {
    const QString naoConfirmado =
        QString::fromUtf8("Pagamento PIX não confirmado. As formas já registradas permanecem; ajuste e confirme o restante.");
    const int banco = ProvedorPixDaEmpresa(m_dados);
    if (banco == kProvedorPixEstatico) {
        if (!ReceberPixEstaticoNaTela(m_dados, QString::number(m_os), QStringLiteral("OS") + QString::number(m_os), valor)) {
            Avisar(QStringLiteral("PIX"), naoConfirmado);
            return false;
        }
        // This exact text is compared again in DevolverPixNaoRegistrado, so the two places have to
        // change together.
        referencia = QStringLiteral("PIX ESTATICO");
        return true;
    }
    QString msg;
    // The provider's settings are checked before the window opens, so a bad setup ends with its
    // message and no charge is created.
    if (!DmPix(m_dados).ConfiguracaoValida(banco, msg)) {
        Avisar(QStringLiteral("PIX"), msg);
        return false;
    }
    TfrmPixDinamico janela(m_dados, this);
    janela.rValorTotalPix = valor;
    janela.iCodVenda = m_os;
    janela.bModoOS = true;
    janela.iBanco = banco;
    janela.sDescricao = QStringLiteral("Referente a OS Num: ") + QString::number(m_os);
    // The payer's document and name are filled in only when the order has a client.
    if (m_cliente > 0) LerPagadorPixOS(m_dados, m_cliente, janela.sDoc, janela.sNome);
    // Kept before the payer can pay: a PIX paid while this program dies is
    // recorded by the next receipt of the order.
    janela.AoRegistrarCobranca = [this, forma](int codigoPix, const Decimal& v) { GuardarPixDaOS(m_dados, m_os, forma, codigoPix, v); };
    janela.exec();
    if (!janela.bAprovado) {
        Avisar(QStringLiteral("PIX"), naoConfirmado);
        return false;
    }
    // One payment may be split into several charges; each keeps its own code, reference and
    // amount, so that it can be recorded separately.
    for (const TfrmPixDinamico::TPixConcluido& c : janela.Concluidos) pix << TPixDaOS{c.CodigoPix, c.Referencia, c.Valor};
    // The prefix has four characters, the space included, and DevolverPixNaoRegistrado removes it
    // with mid(4): "PIX ABC" gives back "ABC". With an empty reference the trim leaves just "PIX".
    referencia = (QStringLiteral("PIX ") + janela.sRefPagamento).trimmed();
    return true;
}

// Tries to return a PIX whose receipt could not be recorded, and gives back the sentence that the
// caller adds to its message. The log entry is written first, so a trace remains whatever the
// return brings.
QString TfrmReceberOS::DevolverPixNaoRegistrado(const QString& referencia, const QString& motivo) {
    LogErro(QStringLiteral("OS"), QStringLiteral("PIX recebido nao registrado"),
            QStringLiteral("OS %1 | %2 | %3").arg(m_os).arg(referencia, motivo));
    // The static code has nothing at the provider to give back.
    if (referencia == QLatin1String("PIX ESTATICO"))
        return QString::fromUtf8("\r\nO PIX ESTÁTICO foi recebido: devolva-o ao cliente pelo banco.");
    QString erro;
    if (DevolverPixDaOS(m_dados, referencia.mid(4), erro)) return QString::fromUtf8("\r\nO PIX foi devolvido ao pagador.");
    return QString::fromUtf8("\r\nO PIX NÃO pôde ser devolvido (") + erro + QString::fromUtf8("): devolva pela conciliação PIX.");
}

// Finishes charges left over from an earlier attempt, before the operator types anything. It has
// to run before exec, otherwise the pending amount on the screen could still include money already
// paid.
void TfrmReceberOS::RetomarCobrancasPendentes() {
    const QStringList linhas = RetomarCartoesPendentesOS(m_dados, m_os);
    if (linhas.isEmpty()) return;
    bool soPix = true;
    // The meaning of each line is taken from its opening words, so these texts must match the ones
    // RetomarCartoesPendentesOS produces; a reworded message would no longer set m_fez. The title
    // says PIX only when each line begins with it: one card line among them is enough for "TEF
    // POS".
    for (const QString& l : linhas) {
        if (l.startsWith(QString::fromUtf8("Cartão aprovado antes")) || l.startsWith(QString::fromUtf8("PIX recebido antes")))
            m_fez = true;
        if (!l.startsWith(QStringLiteral("PIX"))) soPix = false;
    }
    Avisar(soPix ? QStringLiteral("PIX") : QStringLiteral("TEF POS"), linhas.join(QStringLiteral("\r\n")));
    // The constructor read the totals before these charges were taken up again, so they are read
    // once more.
    AtualizarResumo();
}

void TfrmReceberOS::keyPressEvent(QKeyEvent* e) { QDialog::keyPressEvent(e); }

// The focus is given again each time the dialog appears, but only when the grid's page is the
// chosen one.
void TfrmReceberOS::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (rbAVista->isChecked()) dgFormas->setFocus();
}

// Runs the whole receipt and reports whether anything was recorded. The answer comes from Fez and
// not from the dialog's result, because the operator may record one form, fail on the next and
// leave with Esc, and the caller still has to know that the order changed. Without an owner, the
// active window is used as the parent.
bool AbrirReceberOS(TDados& dados, int os, QWidget* dono) {
    TfrmReceberOS tela(dados, os, dono ? dono : QApplication::activeWindow());
    tela.RetomarCobrancasPendentes();
    tela.exec();
    return tela.Fez();
}
