/*
 * Asks the operator for the card machine, brand and authorisation code of a card payment and hands
 * them back as one record. Capturar is the way in: it runs the window modally and copies Resultado
 * out only after an accept. The constructor fills the machines from the database, and a change of
 * machine reloads the brands that depend on it. Confirmar checks the inputs from top to bottom and
 * fills Resultado just before accepting, so a cancelled window never passes on half an answer.
 */
#include "checkout/telas/FrmVinculaPagamento.h"

#include "checkout/MaquinasCartao.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
}

TfrmVinculaPagamento::TfrmVinculaPagamento(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmVinculaPagamento"));
    setWindowTitle(QString::fromUtf8("Vinculação do Pagamento"));
    resize(620, 442);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Vinculação do Pagamento"),
                                    QString::fromUtf8("A máquina, a bandeira e o número de autorização do pagamento em cartão.")));
    auto* cartao = new TPainelBS(this);
    cartao->setObjectName(QStringLiteral("pnCartao"));
    auto* campos = new QFormLayout(cartao);
    campos->setContentsMargins(24, 16, 24, 16);
    lblInfo = new QLabel(cartao);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont negrito = lblInfo->font();
    negrito.setBold(true);
    lblInfo->setFont(negrito);
    cbMaquina = new QComboBox(cartao);
    cbMaquina->setObjectName(QStringLiteral("cbMaquina"));
    cbBandeira = new QComboBox(cartao);
    cbBandeira->setObjectName(QStringLiteral("cbBandeira"));
    edtAutorizacao = new QLineEdit(cartao);
    edtAutorizacao->setObjectName(QStringLiteral("edtAutorizacao"));
    edtAutorizacao->setMaxLength(60);
    campos->addRow(lblInfo);
    campos->addRow(QString::fromUtf8("Máquina de cartão"), cbMaquina);
    campos->addRow(QStringLiteral("Bandeira"), cbBandeira);
    campos->addRow(QString::fromUtf8("Número de autorização (cAut)"), edtAutorizacao);
    caixa->addWidget(cartao, 1);
    auto* rodape = CriarRodape(this);
    rodape->setObjectName(QStringLiteral("pnRodape"));
    rodape->setFixedHeight(64);
    btnOk = CriarBotaoDaFuncao(rodape, QStringLiteral("OK"), QStringLiteral("Vincula o pagamento"), [this] { Confirmar(); }, fnGravar);
    btnCancel = CriarBotaoDaFuncao(rodape, QStringLiteral("Cancelar"), QStringLiteral("Não vincula e interrompe a nota"),
                                   [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);

    TConsulta q(dados.Conexao, QStringLiteral("SELECT CODIGO, NOME FROM CARTAO_MAQUINA WHERE ATIVO = 'S' ORDER BY NOME"));
    q.Abrir();
    // The item shows the machine's name and carries its code as data; the brand query and
    // Confirmar read the code back from there.
    for (; !q.Eof(); q.Proximo()) cbMaquina->addItem(q.Campo(1).ComoTexto().trimmed(), q.Campo(0).ComoInteiro());
    // A combo box selects its first item by itself as items arrive. Going back to -1 with two or
    // more machines forces a real choice; a lone machine stays chosen, and an empty list also
    // gives -1.
    cbMaquina->setCurrentIndex(cbMaquina->count() == 1 ? 0 : -1);
    // Connected after the list is filled, so the index changes made while filling run no brand
    // query. That is why the first load is called by hand right after.
    connect(cbMaquina, &QComboBox::currentIndexChanged, this, [this] { CarregarBandeiras(); });
    CarregarBandeiras();
}

// The chosen machine's brands, in code order; a single one is chosen already.
void TfrmVinculaPagamento::CarregarBandeiras() {
    // Emptied before the machine is looked at, so the brands of the machine chosen before cannot
    // stay on offer when none is selected.
    cbBandeira->clear();
    if (cbMaquina->currentIndex() < 0) return;
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT COD_BANDEIRA FROM CARTAO_MAQUINA_BANDEIRA WHERE FK_MAQUINA = :M "
                                                "ORDER BY COD_BANDEIRA"));
    q.Param(QStringLiteral("M")) = cbMaquina->currentData().toInt();
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const QString codigo = q.Campo(0).ComoTexto().trimmed();
        cbBandeira->addItem(NomeBandeira(codigo), codigo);
    }
    // Same rule as for the machines: one brand is preselected, none or several leave -1, which
    // Confirmar refuses.
    cbBandeira->setCurrentIndex(cbBandeira->count() == 1 ? 0 : -1);
}

// Each failed check warns, puts the focus on the field at fault and leaves the window open. The
// machine comes first because without it the brand list is empty.
void TfrmVinculaPagamento::Confirmar() {
    if (cbMaquina->currentIndex() < 0) {
        Avisar(kFalta, QStringLiteral("Selecione a maquina de cartao."));
        cbMaquina->setFocus();
        return;
    }
    if (cbBandeira->currentIndex() < 0) {
        Avisar(kFalta, QStringLiteral("Selecione a bandeira do cartao."));
        cbBandeira->setFocus();
        return;
    }
    // Spaces alone count as empty, and the same trimming is applied to the value stored below.
    if (edtAutorizacao->text().trimmed().isEmpty()) {
        Avisar(kFalta, QStringLiteral("Informe o numero de autorizacao do comprovante."));
        edtAutorizacao->setFocus();
        return;
    }
    // Only the machine's code lives in the combo box; the acquirer's CNPJ and the terminal id are
    // read from its record at this point. The values go into Resultado by position, so their order
    // matters.
    const TMaquinaCartao m = LerMaquina(m_dados, cbMaquina->currentData().toInt());
    Resultado = {m.CnpjAdquirente, m.IdTerminal, cbBandeira->currentText(), edtAutorizacao->text().trimmed()};
    accept();
}

// Escape follows the cancel button and does nothing while that is disabled, where QDialog alone
// would close the window anyway.
void TfrmVinculaPagamento::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        if (btnCancel->isEnabled()) reject();
        return;
    }
    // Enter walks the fields; on a button it presses it.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !qobject_cast<TBotaoBS*>(focusWidget())) {
        // Stops Enter from reaching QDialog, which would press the default button and could
        // confirm the form from the first field.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmVinculaPagamento::Capturar(TDados& dados, const QString& descricao, TPagamentoCapturado& captura) {
    // Cleared first, so after a cancel the caller holds an empty record and not the values of an
    // earlier payment.
    captura = {};
    TfrmVinculaPagamento janela(dados);
    janela.lblInfo->setText(descricao);
    if (janela.exec() != QDialog::Accepted) return false;
    captura = janela.Resultado;
    return true;
}
