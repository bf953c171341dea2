// The till's keys and the commands of its footer and options menu.
#include "pos/telas/FrmPDV.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "pos/AuditoriaPDV.h"
#include "pos/CaixaPDV.h"
#include "pos/ConsultasPDV.h"
#include "pos/CancelamentoPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/ItemPDV.h"
#include "pos/MesasPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/RegrasGrade.h"
#include "pos/SangriaSuprimentoPDV.h"
#include "pos/ValoresItemPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmAbreCaixa.h"
#include "pos/telas/FrmConsPessoaVenda.h"
#include "pos/telas/FrmEscolhaGrade.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/FrmRemoveProduto.h"
#include "pos/telas/KitPDV.h"
#include "pos/telas/frmAlteraPrecoItem.h"
#include "pos/telas/frmImportarPDV.h"
#include "pos/telas/frmPesquisa.h"
#include "pos/telas/frmPedirSerie.h"
#include "pos/telas/frmdesconhecido.h"
#include "schema/localcopy/ModoLocal.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/MenuBS.h"

#include <QRegularExpression>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace ApoioPDV;

namespace {
// Carries out the till's commands, whether they come from a key, a click or the options menu. Keys
// reach FormKeyDown through the event filter or keyPressEvent, and the menu calls the same
// handlers, so a rule placed inside a handler holds for both ways in. A typical command asks
// AcaoParadaSemServidor first, then whether its button is on, then for a supervisor and a reason
// where value leaves the sale, and only then changes m_venda or m_item. AtualizarVenda then
// redraws the sale from that shared state, and the focus goes back to the product field for the
// next scan. Exceptions end in TratarNaAplicacao, which keeps them out of Qt's event loop.
const QString kSemServidor = QStringLiteral("o caixa esta sem o servidor");

// Withdrawal (1) or supply (2) in the sale-closing window, when it is installed.
bool AbrirSangriaSuprimento(TDados& d, int tipo) {
    // The answer says whether a window existed to open, not whether money was moved. False lets
    // MovimentoDeCaixa tell the operator that the command is unavailable.
    ITelaSangriaSuprimento* tela = TelaSangriaSuprimento();
    if (tela) tela->Abrir(d, tipo);
    return tela != nullptr;
}
}  // namespace

// ---------------------------------------------------------------- keys

bool TFrmPDV::eventFilter(QObject* o, QEvent* e) {
    if (o == Image2 && e->type() == QEvent::MouseButtonDblClick) {
        RodarComando([this] { Image2DblClick(); });
        return true;
    }
    if (o == FPilulaServidor && e->type() == QEvent::MouseButtonRelease) {
        RodarComando([this] { PilulaServidorClick(); });
        return true;
    }
    // Leaving the phone field counts only on the delivery page. The event still goes on to QDialog
    // afterwards, because a swallowed FocusOut would leave the field without its own end-of-focus
    // handling.
    if (e->type() == QEvent::FocusOut && o == edtFone && FAba == TAbaPDV::Delivery) {
        RodarComando([this] { edtFoneExit(); });
        return QDialog::eventFilter(o, e);
    }
    // The order's notes are saved when the memo loses focus, so no separate save command is
    // needed. RodarComando reports a failed save and the focus change still completes.
    if (e->type() == QEvent::FocusOut && o == DBMemo1) {
        RodarComando([this] { GravarObservacoesDoPedidoDaTela(); });
        return QDialog::eventFilter(o, e);
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // The phone field sees the key before the till's shortcuts, and the shortcuts see it before
    // the field rules below. A key that FormKeyDown takes therefore never reaches the widget: in a
    // filtered field Ctrl+A opens the drawer instead of selecting the text.
    if (o == edtFone && edtFoneKeyDown(k)) return true;
    if (FormKeyDown(k, o)) return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == EdtProdutoP) {
        const QString texto = EdtProdutoP->text().trimmed();
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int passo = k->key() == Qt::Key_Up ? -1 : 1;
            // The arrows move a grid's selection while the focus stays in the product field, so
            // the operator can go on typing. The search list has priority while it is visible;
            // otherwise the lines of the sale move.
            TGradeBS* g = DBGridBuscaP->isVisible() ? DBGridBuscaP : DBGridP;
            const int n = g->model()->rowCount();
            if (n > 0) {
                const int atual = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
                // The row is held inside the grid and does not wrap: with 3 rows, Down on row 2
                // gives qBound(0, 3, 2) = 2, and Up on row 0 stays at 0. The check for n > 0 keeps
                // the upper bound from becoming -1.
                g->setCurrentIndex(g->model()->index(qBound(0, atual + passo, n - 1), 0));
                // Moving in the search list changes the candidate product, so its fields must
                // follow. In the sale's grid only the item bar depends on the current row.
                if (g == DBGridBuscaP && CandidatoDaLista()) {
                    AtualizarCamposDoProduto();
                    AtualizarCandidato();
                }
                if (g == DBGridP) AtualizarBarraItem();
            }
            return true;
        }
        // An entry that begins with "*" takes only the quantity's digits.
        if (texto.startsWith(QLatin1Char('*'))) {
            const bool permitida = enter || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
                                   k->key() == Qt::Key_Escape ||
                                   (k->text().size() == 1 && k->text().at(0) >= QLatin1Char('1') && k->text().at(0) <= QLatin1Char('9'));
            if (!permitida || enter) return true;
        }
        if (enter) {
            // This call does not pass through RodarComando, so it needs its own catch: an
            // exception must not leave an event filter, since Qt does not support exceptions
            // crossing its event dispatch.
            try {
                EdtProdutoPEnter();
            } catch (std::exception& erro) {
                TratarNaAplicacao(this, erro);
            }
            return true;
        }
    } else if (o == edtObsItem) {
        // The note is typed first; Enter goes on to the product it belongs to.
        if (enter) {
            EdtProdutoP->setFocus();
            return true;
        }
    } else if (o == edtQtdP) {
        if (enter) {
            // An unreadable quantity counts as 1 and an unreadable price as 0, so Enter can always
            // show a total. For 0.250 at 9.99 the product is 2.4975, shown as 2.50. This is only
            // the preview; the focus moves on to the price, whose own Enter continues the entry.
            const Decimal qtd = Numero(edtQtdP->text()).value_or(Decimal::DeInteiro(1));
            lblTotalP->setText(Moeda(ArredondaABNT(qtd * Numero(edtPrecoP->text()).value_or(Decimal()), 2)));
            edtPrecoP->setFocus();
            edtPrecoP->selectAll();
            return true;
        }
    } else if (o == edtPrecoP) {
        if (enter) {
            // As with the product field, the handler is called directly and its exceptions are
            // dealt with here. The key is consumed even after a failure, so Enter does not go on
            // to the dialog's default button.
            try {
                edtPrecoPEnter();
            } catch (std::exception& erro) {
                TratarNaAplicacao(this, erro);
            }
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Receives the keys that no filtered widget consumed. FormKeyDown must run before QDialog, whose
// own handling would reject the dialog on Escape and could press a default button on Enter.
void TFrmPDV::keyPressEvent(QKeyEvent* e) {
    if (FormKeyDown(e, this)) return;
    if (e->key() == Qt::Key_Escape) return;  // the leaving rules decide (FormKeyDown)
    QDialog::keyPressEvent(e);
}

// Returns true when the key has been consumed, which includes shortcuts whose command is off at
// the moment. alvo is the widget the key was meant for and matters only to Delete. The order of
// the tests is part of the behaviour, since the first match wins.
bool TFrmPDV::FormKeyDown(QKeyEvent* e, QObject* alvo) {
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    // Always answers true, even when the command failed: RodarComando has already reported the
    // error, and passing the key on would let the focused widget act on it as well.
    auto rodar = [this](const std::function<void()>& f) {
        RodarComando(f);
        return true;
    };
    // Must stay ahead of the Ctrl+D test further down. That one looks only at Ctrl, so it would
    // also accept Ctrl+Shift+D and open the item discount instead of the return.
    if (k == Qt::Key_D && (m & Qt::ControlModifier) && (m & Qt::ShiftModifier))
        return rodar([this] { DevolucaoRapidaClick(); });
    if (k == Qt::Key_Escape) {
        // Escape works in two steps: with the search list open it only closes the list, and the
        // next press asks to leave the till.
        if (DBGridBuscaP->isVisible()) {
            MostrarBusca(false);
            return true;
        }
        return rodar([this] { Fechar(); });
    }
    switch (k) {
    case Qt::Key_F12:
        // F12 has two meanings. On the table and delivery pages it goes to the product field with
        // its text selected, ready to be typed over; on the register page it puts the sale on
        // hold.
        if (FAba != TAbaPDV::Caixa) {
            FocarProduto();
            EdtProdutoP->selectAll();
            return true;
        }
        return rodar([this] { btnEsperaClick(); });
    case Qt::Key_F1: return rodar([this] { OpcoesClick(); });
    // A function key whose command is off still returns true, so it is silently eaten rather than
    // handed to the focused widget. F3 and F11 depend on FAcoesDoCaixaLiberadas, the others on the
    // state of their button.
    case Qt::Key_F2: return btnCaixa->isEnabled() ? rodar([this] { btnCaixaClick(); }) : true;
    case Qt::Key_F3: return FAcoesDoCaixaLiberadas ? rodar([this] { btnVendedorClick(); }) : true;
    case Qt::Key_F4: return Ligado(btnAvancada) ? rodar([this] { btnAvancadaClick(); }) : true;
    case Qt::Key_F5: return Ligado(btnImportar) ? rodar([this] { btnImportarClick(); }) : true;
    case Qt::Key_F6: return Ligado(btnCancVenda) ? rodar([this] { btnCancVendaClick(); }) : true;
    case Qt::Key_F7: return Ligado(btnFinaliza) ? rodar([this] { btnFinalizaClick(); }) : true;
    case Qt::Key_F8: return Ligado(btnResumo) ? rodar([this] { btnResumoClick(); }) : true;
    case Qt::Key_F9: return Ligado(btnSangria) ? rodar([this] { btnSangriaClick(); }) : true;
    case Qt::Key_F10: return Ligado(BtnSuprimento) ? rodar([this] { BtnSuprimentoClick(); }) : true;
    case Qt::Key_F11: return FAcoesDoCaixaLiberadas ? rodar([this] { btnRemoveProdutoClick(); }) : true;
    default: break;
    }
    // Delete removes a line only from the grid or from an empty product field. With text in the
    // field the key falls through, so it still erases a character as usual.
    if (k == Qt::Key_Delete && FAcoesDoCaixaLiberadas &&
        (alvo == DBGridP || (alvo == EdtProdutoP && EdtProdutoP->text().isEmpty())))
        return rodar([this] { btnDelItemClick(); });
    // These three letters mean something only on the tables page. Elsewhere the tests below do not
    // use them, so FormKeyDown returns false and the key stays with the widget.
    if ((m & Qt::ControlModifier) && FAba == TAbaPDV::Mesas) {
        if (k == Qt::Key_N) return rodar([this] { btnAbrirMesaClick(); });
        if (k == Qt::Key_M) return rodar([this] { btnAtualizaMesaClick(); });
        if (k == Qt::Key_B) return rodar([this] { btnTransferirMesaClick(); });
    }
    if ((m & Qt::ControlModifier) && k == Qt::Key_S && FAba != TAbaPDV::Caixa) return rodar([this] { btnImprimirPedidosClick(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_E) return rodar([this] { btnImprimeItemClick(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_L) return rodar([this] { btnBuscaPrecoClick(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_P) return rodar([this] { CtrlPReimprimirPedido1Click(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_I) return rodar([this] { btnReimprimirClick(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_U) return rodar([this] { AlterarPrecoDoItem(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_D) return rodar([this] { btnDescontoClick(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_A) return rodar([this] { actAbrirExecute(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_R) return rodar([this] { actReceberExecute(); });
    if ((m & Qt::ControlModifier) && k == Qt::Key_T) return rodar([this] { AdministrativoTefClick(); });
    return false;
}

// ---------------------------------------------------------------- commands

void TFrmPDV::EmBreve(const QString& comando) {
    LogPasso(kPDV, QStringLiteral("comando ainda indisponivel"), comando);
    Informar(comando, QString::fromUtf8("Disponível em breve"));
}

// True means the caller must stop at once, as the operator has already been told why. It is false
// when the till works on the local copy, which does not need the server, and also for any sentinel
// state other than esSemServidor.
bool TFrmPDV::AcaoParadaSemServidor() {
    if (d.NaCopia()) return false;
    const TLeituraServidor leitura = TSentinelaConexao::Ler();
    if (leitura.Estado != TEstadoServidor::esSemServidor) return false;
    LogAviso(kPDV, QStringLiteral("acao parada sem o servidor"), leitura.Titulo());
    // A till that is able to sell without the server gets that offer instead of a plain warning.
    // The answer is still true, so the command that was interrupted does not carry on by itself
    // after the offer.
    if (TModoLocal::EhCaixaSemServidor()) {
        OferecerVendaSemServidor(leitura);
        return true;
    }
    Avisar(QStringLiteral("Sem o servidor"),
           QString::fromUtf8("O servidor não responde desde ") + leitura.Desde.toString(QStringLiteral("HH:mm")) +
               QStringLiteral(".\r\n\r\n") + leitura.Dica() + QStringLiteral("\r\n\r\n") +
               QString::fromUtf8("Assim que ele voltar, o caixa segue normalmente."));
    return true;
}

void TFrmPDV::btnCaixaClick() {
    if (AcaoParadaSemServidor()) return;
    // The button's tag chooses the direction: 2 closes the register, any other value opens it.
    // Held sales are asked about before either way of closing starts, and a till that always works
    // on the copy closes through the server.
    if (btnCaixa->property("tag").toInt() == 2) {
        if (!EsperasPermitemFechar()) return;
        if (TModoLocal::SempreNaCopia()) FecharCaixaPeloServidor();
        else FecharCaixa(false);
        return;
    }
    // A session opened on the server only for the closing must not open a new register there. The
    // operator is told so, and the till goes back to the copy, where the opening belongs.
    if (CaixaAbertoSoParaFechar()) {
        Avisar(QStringLiteral("Abrir caixa"), QString::fromUtf8("O caixa abriu pelo servidor só para o fechamento. Ele volta a "
                                                                "trabalhar neste computador, e o caixa abre por lá."));
        VoltarParaACopia();
        return;
    }
    LogPasso(kPDV, QStringLiteral("abrindo o caixa"));
    // d is shared by the till's windows, and its tela field tells which one is active.
    // AlterarPrecoDoItem, for one, refuses to work while it reads "FPG".
    d.tela = kPDV;
    {
        TfrmAbreCaixa abre(d, this);
        abre.exec();
    }
    // The result of the opening window is not looked at. FormShow runs either way and sets the
    // screen up again.
    FormShow();
}

void TFrmPDV::btnEsperaClick() {
    // Holding a sale is for register terminals only; on other terminals F12 ends here without a
    // message.
    if (AcaoParadaSemServidor() || !d.TerminalCaixa) return;
    if (m_venda->Codigo() <= 0 || m_venda->Linhas() == 0) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não há itens na venda atual para colocar em espera."));
        return;
    }
    // The name starts with the sale's own suggestion and is edited in place. Cancelling the prompt
    // leaves quietly, while confirming a blank name gets a warning, because the name is what finds
    // the sale again under F5.
    QString nome = m_venda->IdentificacaoSugerida();
    if (!PedirTexto(QStringLiteral("ESPERA"), QString(), QString::fromUtf8("Informe uma identificação para localizar no F5 Importar:"),
                    nome))
        return;
    if (nome.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Informe uma identificação para a venda em espera."));
        return;
    }
    // The screen is cleared only after the hold has succeeded. On a failure the method returns
    // with the sale and the typed entry still in place, so nothing is lost and the operator can
    // try again.
    try {
        m_venda->ColocarEmEspera(nome.trimmed());
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return;
    }
    LimparEntrada();
    AtualizarVenda();
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Venda colocada em espera com sucesso!"));
    FocarProduto();
}

// F5: a held sale of this register comes back to the screen.
void TFrmPDV::btnImportarClick() {
    if (AcaoParadaSemServidor()) return;
    LogPasso(kPDV, QStringLiteral("abrindo a importacao de pedido/orcamento"));
    // On a register terminal an import needs an open register. The question is asked of the
    // database again after btnCaixaClick, because the operator may have left the opening window
    // without opening anything.
    if (d.TerminalCaixa && !TemContaAberta(d, d.idUsuario)) {
        if (Confirmar(QStringLiteral("Caixa fechado"), QStringLiteral("O caixa precisa estar aberto para importar um pedido."), {},
                      {}, QStringLiteral("Abrir o caixa"), QString::fromUtf8("Agora não")))
            btnCaixaClick();
        if (!TemContaAberta(d, d.idUsuario)) return;
    }
    // The window works directly on this screen's sale through *m_venda. The entry and the sale are
    // therefore refreshed however it was closed.
    TfrmImportarPDV menu(d, *m_venda, this);
    menu.exec();
    LimparEntrada();
    AtualizarVenda();
    FocarProduto();
}

// Supervisor step of the operations that take value out of a sale: the
// approval the rule records (none when the company asks for none and the
// operator is no supervisor), or nothing when it was refused.
static std::optional<TAutorizacao> SupervisorDaOperacao(TDados& d, const TConfigPDV& config, TAcaoSupervisionada acao,
                                                        const QString& texto) {
    // With ExcluiPDV set, the supervisor window always appears, even for an operator who is a
    // supervisor. An invalid authorisation becomes nullopt, which is how callers recognise a
    // refusal.
    if (config.ExcluiPDV) {
        TAutorizacao a = TFrmSupervisor::AutorizarAcao(acao, texto);
        if (!a.Valida()) return std::nullopt;
        return a;
    }
    // A blank TAutorizacao is still a filled optional, so the caller's "!supervisor" test lets the
    // operation go on. A supervisor who is logged in is not asked again, but the approval is
    // recorded under that user.
    if (!d.eSupervisor) return TAutorizacao();
    return TAutorizacaoSupervisor::DoUsuarioLogado(d.Conexao, d.idUsuario, d.vUsuario, acao, texto);
}

void TFrmPDV::btnDelItemClick() {
    if (AcaoParadaSemServidor() || !FBtExcluirItem->isEnabled()) return;
    // LinhaAtual answers below zero when there is no line to work on. The commands that act on one
    // line all stop there before asking anything.
    const int r = LinhaAtual(0);
    if (r < 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Excluir Item?\r\n"))) return;
    ExcluirLinhaDaVenda(r);
    FocarProduto();
}

// Every way out of the sale for a keyed item goes through the same supervisor
// step, reason and audit trail, so removing by barcode is no way around them.
void TFrmPDV::ExcluirLinhaDaVenda(int r) {
    // Each step can still stop the removal, and the sale is touched only after all of them have
    // passed. r is a row of FItens and is good only until AtualizarVenda, which refreshes the
    // sale's lines.
    const std::optional<TAutorizacao> supervisor =
        SupervisorDaOperacao(d, Config, TAcaoSupervisionada::ExcluirItem, QString::fromUtf8("Excluir um item já lançado na venda."));
    if (!supervisor) return;
    QString motivo;
    if (!PedirMotivo(QString::fromUtf8("Exclusão de item"), QString::fromUtf8("Informe o motivo da exclusão deste item:"), motivo))
        return;
    // The line is identified by its CODIGO, not by its position in the grid. The column is looked
    // up by name, so the order of the query's fields may change.
    const int linha = FItens->Valor(r, FItens->Campos().indexOf(QStringLiteral("CODIGO"))).toInt();
    m_item->ExcluirItem(linha, *supervisor, motivo);
    AtualizarVenda();
}

// F11: items leave the sale by scanning their barcode; the first line of the
// sale with that code goes.
void TFrmPDV::btnRemoveProdutoClick() {
    if (AcaoParadaSemServidor()) return;
    if (FItens->rowCount() == 0) {
        Informar(QString::fromUtf8("Informação"), QStringLiteral("Não exite item para remover."));
        return;
    }
    // The window calls this back for each scanned code. True means that a line with the code was
    // found, not that it was removed: the supervisor or the reason prompt may still have stopped
    // the removal.
    TFrmRemoveProduto janela(
        [this](const QString& barra) {
            const int coluna = FItens->Campos().indexOf(QStringLiteral("COD_BARRA"));
            for (int r = 0; r < FItens->rowCount(); ++r) {
                if (FItens->Valor(r, coluna).toString().trimmed() != barra) continue;
                // The search must end with this match. The removal refreshes FItens, so going on
                // with r and the old row count could hit another line, and one scan should take
                // out one line only.
                RodarComando([this, r] { ExcluirLinhaDaVenda(r); });
                return true;
            }
            return false;
        },
        this);
    janela.exec();
    FocarProduto();
}

// The common guard around a command. An exception is shown through TratarNaAplicacao and goes no
// further, so a failed command leaves the till running. Callers cannot tell success from failure,
// as nothing is returned.
void TFrmPDV::RodarComando(const std::function<void()>& f) {
    try {
        f();
    } catch (std::exception& erro) {
        TratarNaAplicacao(this, erro);
    }
}

// F9 and F10: the withdrawal first commits the central connection, so that
// the window's write starts clean.
void TFrmPDV::MovimentoDeCaixa(bool sangria) {
    if (AcaoParadaSemServidor()) return;
    if (sangria && d.Transacao.Ativa()) d.Transacao.Commit();
    if (!Ligado(sangria ? btnSangria : BtnSuprimento)) return;
    // The supervisor step comes before the window opens, so a refusal leaves no trace of a
    // movement. With no approval required, an ordinary operator passes with a blank authorisation.
    const std::optional<TAutorizacao> supervisor = SupervisorDaOperacao(
        d, Config, TAcaoSupervisionada::Outra,
        sangria ? QStringLiteral("Retirar dinheiro do caixa (sangria).") : QString::fromUtf8("Lançar suprimento no caixa."));
    if (!supervisor) return;
    LogPasso(kPDV, sangria ? QStringLiteral("abrindo a sangria (retirada de dinheiro)") : QStringLiteral("abrindo o suprimento (entrada de dinheiro)"),
             QStringLiteral("supervisor ") + QString::number(supervisor->Supervisor()));
    if (!AbrirSangriaSuprimento(d, sangria ? 1 : 2)) {
        EmBreve(sangria ? QStringLiteral("Sangria") : QStringLiteral("Suprimento"));
        return;
    }
    FocarProduto();
}

void TFrmPDV::btnSangriaClick() { MovimentoDeCaixa(true); }
void TFrmPDV::BtnSuprimentoClick() { MovimentoDeCaixa(false); }

void TFrmPDV::btnResumoClick() {
    ITelaResumoCaixa* resumo = TelaResumoCaixa();
    if (!resumo) {
        EmBreve(QStringLiteral("Resumo do caixa"));
        return;
    }
    // The same window also serves the closing. Here its answer is ignored and no sale is passed,
    // so looking at the summary can never close the register.
    resumo->Mostrar(d, QString::fromUtf8("Resumo Caixa - Usuário:") + d.vUsuario, d.idUsuario, d.Lote, true, 0);
    FocarProduto();
}

// Held sales stay with the register after the closing: the operator is told
// which ones before going on.
bool TFrmPDV::EsperasPermitemFechar() {
    QList<TVendaEmEspera> espera = VendasEmEspera(d, d.idCaixa);
    if (espera.isEmpty()) return true;
    // Sorted by sale number so the list is easy to check. With sales 31 and 12 on hold, the
    // message counts 2 and lists "12, 31".
    std::sort(espera.begin(), espera.end(), [](const TVendaEmEspera& a, const TVendaEmEspera& b) { return a.Codigo < b.Codigo; });
    QStringList numeros;
    for (const TVendaEmEspera& v : espera) numeros << QString::number(v.Codigo);
    return Confirmar(QStringLiteral("Vendas em Espera Pendentes"),
                     QStringLiteral("Existem %1 venda(s) em ESPERA neste caixa:\r\n").arg(espera.size()) + numeros.join(QStringLiteral(", ")) +
                         QString::fromUtf8("\r\n\r\nElas não entram no fechamento financeiro, mas continuarão\r\nvinculadas a este caixa e podem "
                                           "ser importadas depois.\r\n\r\nDeseja continuar o fechamento mesmo assim?"));
}

// semPerguntar skips only the first question. The summary window must still confirm the closing,
// and without that confirmation the register stays open.
void TFrmPDV::FecharCaixa(bool semPerguntar) {
    if (!semPerguntar && !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza de que deseja Fechar Caixa?")))
        return;
    // Both numbers are copied before the summary runs, since that window receives d. The mark left
    // for the copy afterwards then names the register and lot this closing started with.
    const int caixa = d.idCaixa, lote = d.Lote;
    FFecharNaVoltaPendente = false;
    LogPasso(kPDV, QStringLiteral("fechando o caixa"), QStringLiteral("caixa %1 | lote %2").arg(caixa).arg(lote));
    // Cleared first so that an old confirmation cannot count. If there is no summary window the
    // flag stays false, and the closing ends below as abandoned.
    d.vPodeFecharCaixa = false;
    if (ITelaResumoCaixa* resumo = TelaResumoCaixa())
        // The sale on this screen: another terminal on the same register may be
        // concluding its own open sale, whose money is not this closing's to undo.
        d.vPodeFecharCaixa = resumo->Mostrar(d, QString::fromUtf8("Resumo Caixa - Usuário:") + d.vUsuario, d.idUsuario, lote, false,
                                             m_venda->Codigo());
    else
        EmBreve(QStringLiteral("Resumo do caixa"));
    if (!d.vPodeFecharCaixa) {
        LogAviso(kPDV, QStringLiteral("fechamento de caixa abandonado"), QStringLiteral("o operador saiu do resumo sem confirmar"));
        return;
    }
    // A run on the server only to close: the copy is told, and waited for.
    if (CaixaAbertoSoParaFechar()) {
        // The mark has to be written before the wait, because the wait is for the copy to show the
        // register closed.
        TModoLocal::MarcarFechamentoPeloServidor(caixa, lote);
        EsperarCopiaComOCaixaFechado();
    }
    // Set before Fechar, so that leaving after a finished closing does not ask the operator again.
    FSairSemPerguntar = true;
    Fechar();
}

// Ctrl+D: a discount per unit on the current line, as a percentage or a
// value; above the company's maximum an operator needs a supervisor.
void TFrmPDV::btnDescontoClick() {
    if (AcaoParadaSemServidor() || !Ligado(btnDesconto)) return;
    const int r = LinhaAtual(0);
    if (r < 0) return;
    const QStringList campos = FItens->Campos();
    const int linha = FItens->Valor(r, campos.indexOf(QStringLiteral("CODIGO"))).toInt();
    const Decimal preco = DecimalDe(FItens->Valor(r, campos.indexOf(QStringLiteral("PRECO"))));
    // The company that shows this button wants a supervisor behind every line
    // discount its operators give; a supervisor at the till answers for himself.
    TAutorizacao autorizacao;
    // autorizacao stays blank when no rule asks for a supervisor. When the discount also passes
    // the maximum below, the second approval replaces this one, so the line records the approval
    // for the more specific act.
    if (Config.DescontoItemPDV) {
        autorizacao = TFrmSupervisor::AutorizarAcao(TAcaoSupervisionada::Outra, QStringLiteral("Dar desconto no item da venda."));
        if (!autorizacao.Valida()) return;
    }
    Decimal desconto;
    {
        Tfrmdesconhecido janela(preco, Config.DescontoMaximo, this);
        janela.exec();
        desconto = janela.Valor();
    }
    // Zero or less means the window brought no discount, and the line keeps its price.
    if (desconto <= Decimal()) return;
    // A maximum of zero means no limit is checked, and the price test avoids a division by zero.
    // With a maximum of 5 on a price of 10.00, a discount of 0.60 gives 60 / 10 = 6 and needs a
    // supervisor; 0.50 gives exactly 5 and passes.
    if (Config.DescontoMaximo > Decimal() && preco > Decimal() &&
        (desconto * Decimal::DeInteiro(100)).Dividido(preco, 10) > Config.DescontoMaximo) {
        autorizacao = TFrmSupervisor::AutorizarAcao(TAcaoSupervisionada::DescontoAcimaDoMaximo,
                                                    QString::fromUtf8("Desconto acima do máximo da empresa neste item."));
        if (!autorizacao.Valida()) return;
    }
    try {
        // The item receives its new unit price, not the discount: 10.00 less 0.60 is passed as
        // 9.40. An Excecao is shown as a warning here, and any other exception goes up to whoever
        // ran the command.
        m_item->AplicarPrecoNoItem(linha, preco - desconto, autorizacao);
    } catch (const Excecao& e) {
        Avisar(QString::fromUtf8("Atenção"), MensagemDaExcecao(e));
        return;
    }
    AtualizarVenda();
    FocarProduto();
}

// Ctrl+U: a supervisor lets the line be charged at another price.
void TFrmPDV::AlterarPrecoDoItem() {
    if (!Config.AlteraPrecoItemPDV || d.tela == QLatin1String("FPG") || AcaoParadaSemServidor()) return;
    const int r = LinhaAtual(0);
    if (r < 0) return;
    const QStringList campos = FItens->Campos();
    const int linha = FItens->Valor(r, campos.indexOf(QStringLiteral("CODIGO"))).toInt();
    const int produto = FItens->Valor(r, campos.indexOf(QStringLiteral("ID_PRODUTO"))).toInt();
    // A line without a product has no reference price to start from, so it cannot be re-priced
    // here.
    if (produto <= 0) return;
    int numero = 0;
    QString serie, situacao;
    // Checked before the supervisor is called, so nobody approves a change that the sale's NFC-e
    // already forbids. The call fills numero, which the message then shows.
    if (NFCeQueTravaVenda(d, m_venda->Codigo(), numero, serie, situacao)) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Operação não permitida, já existe NFC-e gerada para esta venda!\r\nNFC-e número ") +
                                                 QString::number(numero));
        return;
    }
    const TAutorizacao autorizacao =
        TFrmSupervisor::AutorizarAcao(TAcaoSupervisionada::AlterarPrecoDoItem, QString::fromUtf8("Alterar o preço do produto nesta venda."));
    if (!autorizacao.Valida()) return;
    // The quantity goes into the reference price, so the window opens with the price that applies
    // to the amount on this line.
    const Decimal qtd = DecimalDe(FItens->Valor(r, campos.indexOf(QStringLiteral("QTD"))));
    Decimal preco;
    {
        TfrmAlteraPrecoItem janela(m_item->PrecoDeReferencia(produto, qtd), this);
        janela.exec();
        preco = janela.novo_preco;
    }
    // A price of zero or less means the window was left without a new price; nothing is changed,
    // though a supervisor had approved.
    if (preco <= Decimal()) return;
    try {
        m_item->AlterarPrecoDaLinha(linha, preco, autorizacao);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Erro ao alterar preço: ") + MensagemDaExcecao(e));
        return;
    }
    AtualizarVenda();
    FocarProduto();
}

// Ctrl+A: the drawer hangs on the receipt printer, which opens it.
void TFrmPDV::actAbrirExecute() {
    const TTerminalImpressao t = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d));
    const std::optional<TConfigImpressora> impressora = ImpressaoNFe::ConfiguraImpressora(t);
    // Without a configured printer there is no way to reach the drawer. This is only logged, and
    // the operator sees no message.
    if (!impressora) {
        LogAviso(kPDV, QStringLiteral("gaveta sem impressora"), QStringLiteral("tipo de impressora %1").arg(t.tipoImpressora));
        return;
    }
    // ESC p: drawer 1, pulse of 50 ms on, 500 ms off.
    ImpressoraTermica::Enviar(QByteArray("\x1bp\x00\x19\xfa", 5), impressora->porta);
    LogInfo(kPDV, QStringLiteral("gaveta aberta"), impressora->porta);
    // The drawer opens at any time: who opened it, and when, stays in the till's audit trail.
    AuditoriaPDV(d).NovoEvento(QStringLiteral("ABRE_GAVETA"), m_venda->Codigo(), d.idUsuario, 0, d.Lote, 0, Decimal(), Decimal(),
                               Decimal(), Decimal(), Decimal(), QStringLiteral("Ctrl+A - Abrir Gaveta"), QString(), impressora->porta);
}

// Ctrl+R: what the operator receives goes to this till's lot.
void TFrmPDV::actReceberExecute() {
    // Only while its link shows (the register open for selling).
    if (!FLinkReceber) return;
    // Receiving accounts needs the server, so on the local copy it is refused with a message. The
    // menu entry is off in that case, but Ctrl+R still arrives here.
    if (d.NaCopia()) {
        LogAviso(kPDV, QStringLiteral("receber conta recusado"), kSemServidor);
        Avisar(QStringLiteral("Receber"), QString::fromUtf8("Sem o servidor não dá para receber conta: o recebimento fica para quando o servidor voltar."));
        return;
    }
    // The service is a function that another module supplies and may be empty; calling an empty
    // std::function would throw, so it is tested first.
    const auto& receber = ServicosVizinhos().ReceberContaNoCaixa;
    if (!receber) {
        EmBreve(QStringLiteral("Receber"));
        return;
    }
    receber(d.Lote);
    FocarProduto();
}

// Nothing is cancelled until every question has been answered, and any of them can end the
// command. The sale's own refusal comes first, to spare the operator a supervisor and a reason for
// a sale that cannot be cancelled.
void TFrmPDV::btnCancVendaClick() {
    if (AcaoParadaSemServidor() || !Ligado(btnCancVenda)) return;
    const QString recusa = RecusaDoCancelamento(*m_venda);
    if (!recusa.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), recusa);
        return;
    }
    // The question names what the active page sells: the table's order, the delivery order or the sale.
    const QString oque = FAba == TAbaPDV::Mesas ? QStringLiteral("Mesa") : FAba == TAbaPDV::Delivery ? QStringLiteral("Pedido") : QStringLiteral("Venda");
    // FCancelarJaConfirmado replaces only this question. The supervisor step and the reason still
    // apply.
    if (!FCancelarJaConfirmado &&
        !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Cancelar %1?\r\n").arg(oque) + MensagemNFCeDaVenda(*m_venda)))
        return;
    const std::optional<TAutorizacao> supervisor =
        SupervisorDaOperacao(d, Config, TAcaoSupervisionada::CancelarVenda, QStringLiteral("Cancelar a venda em andamento."));
    if (!supervisor) return;
    QString motivo;
    if (!PedirMotivo(QStringLiteral("Cancelamento de cupom"), QStringLiteral("Informe o motivo do cancelamento desta venda:"), motivo))
        return;
    // Sale and table numbers are taken before the cancellation, which works on m_venda itself.
    // They are needed afterwards to give back the note's number and to free the table.
    const int venda = m_venda->Codigo();
    const int mesa = FAba == TAbaPDV::Mesas ? m_venda->Mesa : 0;
    CancelarVendaPDV(*m_venda, *supervisor, motivo);
    // A note that never reached the authority gives its number back.
    try {
        // The sale is already cancelled at this point. A failure to return the number is therefore
        // only logged, so that it does not keep the screen and the table from being brought up to
        // date.
        TNumeracaoFiscal(d.Conexao).DevolverNumeroNFCeDaVenda(venda);
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("devolver o numero da NFC-e"), MensagemDaExcecao(e));
    }
    LimparEntrada();
    if (FAba == TAbaPDV::Mesas) {
        // The table of a cancelled sale is free again; its next sale opens with it.
        m_mesas->LiberarMesa(mesa);
        // The table map is read after the table was freed, and its panel is drawn last. The branch
        // returns here because the delivery fields and the product focus below belong to the other
        // pages.
        AtualizarMesas();
        AtualizarVenda();
        AtualizarPainelDaMesa();
        return;
    }
    LimparClienteDelivery();
    m_venda->VendaExiste();
    AtualizarVenda();
    // The delivery page starts its next order from the customer's phone.
    if (FAba == TAbaPDV::Delivery && edtFone) edtFone->setFocus();
    else FocarProduto();
}

// The sale's customer, chosen in the customer look-up; the customer's price
// table re-prices the lines.
void TFrmPDV::btnConsCliForClick() {
    if (AcaoParadaSemServidor()) return;
    if (m_venda->Codigo() <= 0) {
        LogAviso(kPDV, QStringLiteral("identificar cliente sem venda aberta"), QStringLiteral("modo ") + m_venda->Tela());
        Avisar(QStringLiteral("Identificar o cliente"),
               QString::fromUtf8("Não há venda aberta. Abra a mesa, ou lance o primeiro item, antes de identificar o cliente."));
        return;
    }
    // A code of zero or less means no customer was chosen, and the sale keeps the one it had.
    const TClienteEscolhido c = ServicosVizinhos().ConsultarCliente();
    if (c.Codigo <= 0) return;
    // The customer must be linked before the totals are recalculated, since the prices depend on
    // the customer's table. In the other order the lines would keep the previous prices.
    m_venda->VincularCliente(c.Codigo, c.Razao);
    m_item->RecalcularTotaisDaVenda(m_venda->Codigo());
    AtualizarVenda();
    FocarProduto();
}

// The window opens on the sale's present seller. Whatever idVendedor() holds once it closes is
// written to the sale, as the result of exec is not consulted.
void TFrmPDV::btnVendedorClick() {
    if (AcaoParadaSemServidor()) return;
    TFrmConsVendedor janela(d, m_venda->VendedorDaVenda(), LerCartaoDaVenda(d, m_venda->Codigo()).Vendedor, this);
    janela.exec();
    m_venda->GravarVendedor(janela.idVendedor());
    AtualizarVenda();
    FocarProduto();
}

// Works like the seller's choice, but the sale is not redrawn afterwards.
void TFrmPDV::btnEntregadorClick() {
    if (AcaoParadaSemServidor()) return;
    TFrmConsEntregador janela(d, m_venda->EntregadorDaVenda(), QString(), this);
    janela.exec();
    m_venda->GravarEntregador(janela.idEntregador());
    FocarProduto();
}

void TFrmPDV::btnAvancadaClick() {
    if (AcaoParadaSemServidor() || !Ligado(btnAvancada)) return;
    // The description is copied out so that the look-up window is already destroyed when the
    // product field starts its own search.
    QString escolhido;
    {
        TfrmPesquisa janela(d, this);
        janela.exec();
        escolhido = janela.vDescricao;
    }
    // The field's own search runs on the description, as if it were typed.
    if (!escolhido.trimmed().isEmpty()) {
        EdtProdutoP->setText(escolhido);
        EdtProdutoPChange(escolhido);
    }
    FocarProduto();
}

// The entry and the delivery customer are cleared whether or not the sale was concluded, and
// AtualizarVenda then shows what m_venda holds. On the tables page the map is refreshed before the
// sale and the panel after it, as in a cancellation.
void TFrmPDV::btnFinalizaClick() {
    if (AcaoParadaSemServidor() || !Ligado(btnFinaliza)) return;
    FinalizarVenda(*m_venda);
    LimparEntrada();
    LimparClienteDelivery();
    if (FAba == TAbaPDV::Mesas) AtualizarMesas();
    AtualizarVenda();
    if (FAba == TAbaPDV::Mesas) AtualizarPainelDaMesa();
    FocarProduto();
}

// Adds one unit to the current line, provided ItemAceitaMaisMenos allows it.
void TFrmPDV::SomarUmNoItem() {
    const int r = LinhaAtual(0);
    if (r < 0 || !ItemAceitaMaisMenos()) return;
    const QStringList campos = FItens->Campos();
    m_item->SomarUmNaLinha(FItens->Valor(r, campos.indexOf(QStringLiteral("CODIGO"))).toInt());
    AtualizarVenda();
    // While the button is held down the focus stays where it is, so that repeated steps are not
    // interrupted; a single press returns it to the product field.
    if (!FBtMaisItem->Segurado()) FocarProduto();
}

void TFrmPDV::TirarUmDoItem() {
    const int r = LinhaAtual(0);
    if (r < 0 || !ItemAceitaMaisMenos()) return;
    const QStringList campos = FItens->Campos();
    m_item->TirarUmDaLinha(FItens->Valor(r, campos.indexOf(QStringLiteral("CODIGO"))).toInt());
    AtualizarVenda();
    if (!FBtMenosItem->Segurado()) FocarProduto();
}

void TFrmPDV::OpcoesClick() {
    // Clicking the button while the menu is open first closes the menu. Without this test the same
    // click would open it again, and the button could never dismiss it.
    if (FMenuOpcoes && FMenuOpcoes->FechouAgora()) return;
    MontarMenuOpcoes();
    FMenuOpcoes->AbrirSobre(btnOpcoes);
}

// The menu object is created once and kept, but its entries are rebuilt at each opening, because
// they depend on the register, the page and the connection at that moment.
void TFrmPDV::MontarMenuOpcoes() {
    if (!FMenuOpcoes) FMenuOpcoes = new TMenuBS(this);
    FMenuOpcoes->Limpar();
    // This also refreshes the flag FormKeyDown uses for F3, F11 and Delete, so keys and menu
    // agree. A terminal that is not a register is always free; a register needs an account open
    // for the user.
    FAcoesDoCaixaLiberadas = !d.TerminalCaixa || TemContaAberta(d, d.idUsuario).has_value();
    const bool caixa = FAcoesDoCaixaLiberadas;
    const bool servidor = !d.NaCopia();
    // f is captured by value because the entry runs long after this method has returned. The entry
    // catches its own exceptions, as the menu calls it from outside RodarComando.
    auto item = [this](const QString& texto, bool ligado, std::function<void()> f) {
        FMenuOpcoes->Adicionar(texto, [this, f](QObject*) {
            try {
                f();
            } catch (std::exception& e) {
                TratarNaAplicacao(this, e);
            }
        }, ligado);
    };
    auto breve = [this](const QString& c) { return [this, c] { EmBreve(c); }; };
    item(QStringLiteral("F2 - Abrir/Fechar Caixa"), true, [this] { btnCaixaClick(); });
    item(QStringLiteral("F3 - Vendedor"), caixa, [this] { btnVendedorClick(); });
    item(QStringLiteral("Entregador"), caixa, [this] { btnEntregadorClick(); });
    item(QString::fromUtf8("F4 - Busca Avançada"), caixa, [this] { btnAvancadaClick(); });
    item(QStringLiteral("F11 - Remover Itens"), caixa, [this] { btnRemoveProdutoClick(); });
    item(QStringLiteral("DEL - Deleta Item"), caixa, [this] { btnDelItemClick(); });
    item(QStringLiteral("Ctrl+D - Desconto Item"), caixa, [this] { btnDescontoClick(); });
    item(QStringLiteral("Ctrl+A - Abrir Gaveta"), true, [this] { actAbrirExecute(); });
    item(QStringLiteral("Ctrl + R | Receber"), servidor && FLinkReceber, [this] { actReceberExecute(); });
    item(QString::fromUtf8("Ctrl+L - Busca Preço"), true, [this] { btnBuscaPrecoClick(); });
    item(QStringLiteral("Ctrl+T - Administrativo TEF"), true, [this] { AdministrativoTefClick(); });
    item(QStringLiteral("Ctrl+I - Reimprimir NFCe"), true, [this] { btnReimprimirClick(); });
    item(QStringLiteral("Ctrl+C - Selecionar Cliente "), true, [this] { btnConsCliForClick(); });
    item(QStringLiteral("Ctrl+P - Reimprimir Pedido"), true, [this] { CtrlPReimprimirPedido1Click(); });
    item(QString::fromUtf8("Ctrl+Shift+D - Devolução Rápida"), servidor, [this] { DevolucaoRapidaClick(); });
    item(QStringLiteral("Cadastrar produto"), servidor, [this] { CadProdutoClick(); });
    // A new customer, the digits typed in the entry taken as the mobile number.
    item(QStringLiteral("Cadastrar cliente"), servidor, [this] {
        if (AcaoParadaSemServidor()) return;
        if (FAba == TAbaPDV::Delivery) return CadastrarClienteDoDelivery();
        // Everything but digits is dropped, and at least 8 must remain for the text to count as a
        // phone number. "1234-56789" is passed as 123456789, while "7891" is taken for something
        // else and the form opens blank.
        const QString digitos = EdtProdutoP->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // A result above zero means a customer was registered. Only then is the entry cleared;
        // otherwise the typed text stays for the operator to use.
        if (ServicosVizinhos().CadastroRapidoDeCliente(0, digitos.size() >= 8 ? digitos : QString()) > 0) LimparEntrada();
        FocarProduto();
    });
    FMenuOpcoes->Separar();
    // A disabled entry with an empty action, used as a heading for the shortcuts below it.
    item(QString::fromUtf8("Atalhos p/ Módulo Mesas"), false, [] {});
    item(QStringLiteral("Ctrl+S - Imprimir Pedido"), FAba != TAbaPDV::Caixa, [this] { btnImprimirPedidosClick(); });
    item(QStringLiteral("Ctrl+E - Imprimir Item"), true, [this] { btnImprimeItemClick(); });
    // Opening a table needs both the tables page and a free register, and a transfer needs the
    // server as well. Refreshing the map needs only the page, so it still works with the register
    // closed.
    const bool mesas = FAba == TAbaPDV::Mesas && caixa;
    item(QStringLiteral("Ctrl+N - Abrir Mesa"), mesas, [this] { btnAbrirMesaClick(); });
    item(QStringLiteral("Ctrl+B - Transferir Mesa"), mesas && servidor, [this] { btnTransferirMesaClick(); });
    item(QStringLiteral("Ctrl+M - Atualiza Mesas"), FAba == TAbaPDV::Mesas, [this] { btnAtualizaMesaClick(); });
    FMenuOpcoes->Separar();
    item(QStringLiteral("Configurar este computador"), true, [this] { ConfigurarEsteComputadorClick(); });
    // At most one of the three entries appears. A till that always uses the copy may go to the
    // server, and one on the copy for the moment may return to it. One on the server may leave it
    // only while the sentinel reports it lost, so the copy is not chosen while the server answers.
    if (TModoLocal::SempreNaCopia())
        item(QStringLiteral("Abrir pelo servidor"), true, [this] { VoltarAoServidorClick(); });
    else if (d.NaCopia())
        item(QStringLiteral("Voltar ao servidor"), true, [this] { VoltarAoServidorClick(); });
    else if (TModoLocal::EhCaixaSemServidor())
        item(QStringLiteral("Vender sem o servidor"), TSentinelaConexao::Ler().Estado == TEstadoServidor::esSemServidor,
             [this] { VenderSemServidorClick(); });
}
