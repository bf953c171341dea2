/*
 * Records cash taken out of or put into the till and then offers a receipt. One dialog serves both
 * movements: the constructor turns vTipo into m_tipo, which decides the texts, the colour of the
 * amount and whether a destination is asked. Gravar gathers the fields into a TMovimentoCaixa and
 * hands it to GravarSangriaSuprimento along with the supervisor's approval, accepting the dialog
 * only when a positive code comes back. Printing comes after that and cannot undo the movement.
 */
#include "checkout/telas/FrmSuprimento_Sangria.h"

#include "access/FrmSupervisor.h"
#include "access/central/PaginaCentral.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "pos/ConsultasPDV.h"
#include "pos/telas/KitPDV.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Only a vTipo of 1 means a withdrawal; any other value opens the supply form. The time is taken
// here, so the movement carries the moment the window opened, not the moment it was saved.
TFrmSuprimento_Sangria::TFrmSuprimento_Sangria(TDados& dados, int vTipo, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_tipo(vTipo == 1 ? TTipoMovimentoCaixa::Sangria : TTipoMovimentoCaixa::Suprimento),
      m_hora(Relogio::Agora().time()) {
    const bool sangria = m_tipo == TTipoMovimentoCaixa::Sangria;
    setObjectName(QStringLiteral("FrmSuprimento_Sangria"));
    setWindowTitle(sangria ? QStringLiteral("Sangria") : QStringLiteral("Suprimento"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, sangria ? QStringLiteral("Sangria / Retirada") : QStringLiteral("Suprimento"),
                                sangria ? QStringLiteral("Retirada de dinheiro do caixa.") : QStringLiteral("Entrada de dinheiro no caixa.")));
    // The fields on the kit's white face, as the kit's field boxes expect.
    auto* corpo = new TPainelBS(this);
    auto* campos = new QFormLayout(corpo);
    campos->setContentsMargins(20, 14, 20, 8);
    edtHistorico = new QLineEdit(sangria ? QString() : QStringLiteral("SUPRIMENTO DE CAIXA"), this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(50);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // Accepts digits and dots, then an optional comma with up to two decimals: "1.234,56" can be
    // typed, while "12,345" stops at "12,34" and a minus sign is refused. An empty field passes
    // too, so Gravar has to cope with it.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]{0,2}")), edtValor));
    edtValor->setStyleSheet(QStringLiteral("color: %1;").arg(sangria ? QStringLiteral("#DC3545") : QStringLiteral("#198754")));
    cbPlano = new TCampoLista(this);
    cbPlano->setObjectName(QStringLiteral("cbPlano"));
    cbPlano->setFixedHeight(42);
    QStringList planos{QString()};
    // Runs parallel to the texts in the list: position 0 is the blank choice with code 0, and the
    // first account sits at position 1. An entry added to one list must be added to the other.
    m_codPlanos = {0};
    for (const TPlanoConta& p : PlanosDeContas(dados)) {
        planos << p.Descricao;
        m_codPlanos << p.Codigo;
    }
    cbPlano->SetItens(planos);
    cbPlano->SetItemIndex(0);
    campos->addRow(QString::fromUtf8("Histórico"), CaixaDeCampo(edtHistorico));
    campos->addRow(QStringLiteral("Valor"), CaixaDeCampo(edtValor));
    campos->addRow(QStringLiteral("Tipo de Contas"), cbPlano);
    // Created for both movements because Gravar always reads it. For a supply it stays hidden at
    // index 0, which gives CaixaGeral.
    cbDestino = new TCampoLista(this);
    cbDestino->setObjectName(QStringLiteral("cbDestino"));
    cbDestino->setFixedHeight(42);
    cbDestino->SetItens({QStringLiteral("SANGRIA P/ CAIXA GERAL"), QStringLiteral("RETIRADA DE DINHEIRO")});
    cbDestino->SetItemIndex(0);
    if (sangria) campos->addRow(QStringLiteral("Destino do Lançamento"), cbDestino);
    else cbDestino->hide();
    v->addWidget(corpo, 1);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(56);
    btnGravar = new TBotaoPDV(rodape);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->SetTecla(QStringLiteral("F10"));
    btnGravar->SetLegenda(QStringLiteral("Gravar"));
    btnGravar->SetFuncao(fnGravar);
    btnGravar->SetLado(ldDireita);
    auto* cancelar = new TBotaoPDV(rodape);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->SetTecla(QStringLiteral("ESC"));
    cancelar->SetLegenda(QStringLiteral("Cancelar"));
    cancelar->SetFuncao(fnCancelar);
    cancelar->SetLado(ldDireita);
    connect(btnGravar, &TBotaoBS::clicked, this, &TFrmSuprimento_Sangria::Gravar);
    connect(cancelar, &TBotaoBS::clicked, this, &QDialog::reject);
    v->addWidget(rodape);
    resize(560, 340);
    InstalarFocoSublinhado(this);
    edtHistorico->setFocus();
}

void TFrmSuprimento_Sangria::Gravar() {
    // F10 can arrive while another field is being edited; moving the focus makes that field finish
    // its edit before the values are read.
    edtHistorico->setFocus();
    TMovimentoCaixa m;
    m.Tipo = m_tipo;
    m.Historico = edtHistorico->text();
    // Text that cannot be read as an amount becomes zero. This method does not judge it and passes
    // it on to GravarSangriaSuprimento.
    m.Valor = LerValorDigitado(edtValor->text()).value_or(Decimal(0, 2));
    // An index outside the list, such as -1, gives 0, the same as the blank choice.
    m.Plano = m_codPlanos.value(cbPlano->ItemIndex(), 0);
    m.Destino = cbDestino->ItemIndex() == 1 ? TDestinoSangria::Retirada : TDestinoSangria::CaixaGeral;
    m.Hora = m_hora;
    int codigo = 0;
    try {
        codigo = GravarSangriaSuprimento(m_dados, m, &TFrmSupervisor::AutorizarAcao);
    } catch (std::exception& e) {
        // The dialog stays open with its fields intact, so the operator can correct them or try
        // again.
        TratarNaAplicacao(this, e);
        return;
    }
    // No movement code means nothing to print or confirm, so the window stays open here as well.
    if (codigo <= 0) return;
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja imprimir comprovante?"))) ImprimirComprovante(m);
    accept();
}

// The receipt is kept as "Suprimento.txt" and sent to this terminal's receipt
// printer. The operator who asked for it is told when it did not come out (no
// receipt printer on this computer, or the printer failed); the movement is
// recorded either way and the window still closes.
void TFrmSuprimento_Sangria::ImprimirComprovante(const TMovimentoCaixa& m) {
    const QString titulo = QStringLiteral("Comprovante");
    try {
        // Read first because the terminal's column count sets the width of the receipt lines.
        const TTerminalImpressao t = ImpressaoNFe::LerTerminal(m_dados.Conexao, m_dados.idEmpresa, NomeDoTerminal(m_dados));
        const QStringList linhas = ComprovanteSangria(m_dados, m, Relogio::Agora().date(), t.colunas);
        // Written before the printer is looked up, so the text exists, and its path can be shown,
        // even when there is no printer.
        const QString arquivo = GravarComprovanteSangria(linhas);
        const std::optional<TConfigImpressora> c = ImpressaoNFe::ConfiguraImpressora(t);
        if (!c) {
            LogAviso(QStringLiteral("PDV"), QStringLiteral("comprovante de sangria/suprimento sem impressora"), arquivo);
            Avisar(titulo, QString::fromUtf8("Este computador não tem impressora de cupom configurada, e o comprovante não "
                                             "foi impresso. O lançamento foi gravado; o texto do comprovante ficou em ") +
                               arquivo + QString::fromUtf8(".\r\n\r\nConfigure a impressora em Configurações > Este computador."));
            return;
        }
        // Logo and text go in a single send, logo first, so they reach the printer as one job.
        ImpressoraTermica::Enviar(ImpressaoNFe::BytesDoLogo(t) + ImpressoraTermica::Bytes(linhas, *c), c->porta);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("PDV"), QStringLiteral("comprovante de sangria/suprimento nao imprimiu"), MensagemDaExcecao(e));
        Avisar(titulo, QString::fromUtf8("O comprovante não foi impresso (o lançamento foi gravado):\r\n") + MensagemDaExcecao(e));
    }
}

void TFrmSuprimento_Sangria::keyPressEvent(QKeyEvent* e) {
    // F10 works like the Gravar button from any field that leaves the key unhandled; other keys go
    // to QDialog, where Esc cancels.
    if (e->key() == Qt::Key_F10) return Gravar();
    QDialog::keyPressEvent(e);
}
