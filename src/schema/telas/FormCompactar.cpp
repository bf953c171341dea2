/*
 * Diagnoses a database and, after a confirmation, compacts it, with both jobs supplied as
 * functions in TRotinas. Rever stores the diagnosis in FPre and redraws the situation rows;
 * CompactarAgora hands that same FPre to the compaction and logs its progress. The work runs on
 * the window's own thread and each progress message pumps events, so FRodando refuses closing and
 * a new diagnosis meanwhile. FConcluido marks success and blocks a second run. Rever has to be
 * called before exec, as AbrirCompactarBanco does, because the constructor leaves the rows empty.
 */
#include "schema/telas/FormCompactar.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

namespace {
const QString Verde = QStringLiteral("#198754"), Vermelho = QStringLiteral("#DC3545"), Laranja = QStringLiteral("#FD7E14");

// Builds a read-only box owned by pai. The height is fixed because the window does not resize; the
// stretch at the end of the card takes what is left over.
QPlainTextEdit* CaixaDeTexto(QWidget* pai, const QString& nome, int altura) {
    auto* t = new QPlainTextEdit(pai);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setFixedHeight(altura);
    t->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F8F9FA; border: 1px solid #DEE5E6; border-radius: 4px; color: #212529; }"));
    return t;
}
}

QString ExplicacaoPadraoDaCompactacao() {
    return QStringLiteral("Compactar o banco é uma manutenção de rotina: o sistema faz uma cópia de segurança e reconstrói o "
                          "arquivo a partir dela.\n\nServe para recuperar espaço, reorganizar os índices e zerar o contador de "
                          "alterações de estrutura que o Firebird mantém por tabela — e este último é o único motivo pelo qual "
                          "uma atualização pode passar a falhar sempre no mesmo ponto.");
}

// The routines are moved into the dialog, so whatever they hold by reference must live as long as
// it does.
TFormCompactar::TFormCompactar(TRotinas rotinas, const QString& explicacao, QWidget* dono)
    : QDialog(dono), FRotinas(std::move(rotinas)) {
    setObjectName(QStringLiteral("FormCompactar"));
    setWindowTitle(QStringLiteral("Compactar o banco de dados"));
    setFont(FonteDoTexto(12));
    setFixedSize(800, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Compactar o banco de dados"),
                                     QStringLiteral("Manutenção: faça com a loja fechada e o sistema fora do ar nos outros terminais.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    auto* cartao = new TPainelBS(corpo);
    cartao->SetCartao(true);
    cartao->SetCorFundo(clBranco);
    auto* lk = new QVBoxLayout(cartao);
    lk->setContentsMargins(16, 14, 16, 14);
    lk->setSpacing(8);
    memExplicacao = CaixaDeTexto(cartao, QStringLiteral("memExplicacao"), 120);
    // Trimming serves the test alone: an explanation of nothing but spaces gives the standard
    // text, any other is shown with its own spacing.
    memExplicacao->setPlainText(explicacao.trimmed().isEmpty() ? ExplicacaoPadraoDaCompactacao() : explicacao);
    lk->addWidget(memExplicacao);
    auto* titulo = new QLabel(QStringLiteral("SITUAÇÃO DESTE BANCO"), cartao);
    titulo->setFont(FonteDoTexto(12, true));
    titulo->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    lk->addWidget(titulo);
    FSituacao = new QWidget(cartao);
    FSituacao->setObjectName(QStringLiteral("pnlSituacao"));
    // Seven rows of 22 px plus 4 make 158. Rever draws six rows and a seventh when the estimate
    // reaches ten minutes, so the extra row already has its place.
    FSituacao->setMinimumHeight(7 * 22 + 4);
    lk->addWidget(FSituacao);
    lblImpedimento = new QLabel(cartao);
    lblImpedimento->setObjectName(QStringLiteral("lblImpedimento"));
    lblImpedimento->setWordWrap(true);
    lblImpedimento->setFont(FonteDoTexto(12, true));
    lblImpedimento->setStyleSheet(QStringLiteral("color: #DC3545; background: transparent;"));
    lblImpedimento->hide();
    lk->addWidget(lblImpedimento);
    memLog = CaixaDeTexto(cartao, QStringLiteral("memLog"), 130);
    memLog->setFont(QFont(FamiliaMonoespacada(), 9));
    lk->addWidget(memLog);
    lk->addStretch(1);
    lc->addWidget(cartao, 1);
    layout->addWidget(corpo, 1);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnCompactar = CriarBotaoDaFuncao(rodape, QStringLiteral("Compactar agora"),
                                      QStringLiteral("Faz a cópia de segurança e reconstrói o banco"), [this] { CompactarAgora(); },
                                      fnProcessar);
    btnCompactar->setObjectName(QStringLiteral("btnCompactar"));
    btnVerificar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Verificar de novo"),
                                      QStringLiteral("Confere de novo a situação do banco"), [this] { Rever(); }, fnAtualizar);
    btnVerificar->setObjectName(QStringLiteral("btnVerificar"));
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha esta janela"),
                                   [this] { reject(); }, fnSair);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    layout->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

// Draws one row at height y. An empty rotulo makes a continuation row without a caption, which
// LinhasDaSituacao returns as "=text". An empty cor gives the normal text colour.
void TFormCompactar::Linha(int y, const QString& rotulo, const QString& valor, const QString& cor) {
    if (!rotulo.isEmpty()) {
        auto* r = new QLabel(rotulo, FSituacao);
        r->setGeometry(0, y, 150, 20);
        r->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
        r->setProperty("linha", rotulo);
        r->show();
    }
    auto* v = new QLabel(valor, FSituacao);
    // Before its first layout the panel has Qt's default width of 100, and 100 - 170 would be
    // negative, so 560 is used for anything up to 200. A width of 732, for instance, gives 562.
    v->setGeometry(170, y, FSituacao->width() > 200 ? FSituacao->width() - 170 : 560, 20);
    // A long path is cut at the edge of the label; the tooltip holds all of it.
    v->setToolTip(valor);
    v->setProperty("rotulo", rotulo);
    v->setObjectName(QStringLiteral("valor"));
    v->setFont(FonteDoTexto(12, !cor.isEmpty()));
    v->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cor.isEmpty() ? QStringLiteral("#212529") : cor));
    v->show();
}

// The captions have no object name, so the search finds the values alone, in the order they were
// drawn.
QStringList TFormCompactar::LinhasDaSituacao() const {
    QStringList r;
    for (const QLabel* v : FSituacao->findChildren<QLabel*>(QStringLiteral("valor"), Qt::FindDirectChildrenOnly))
        r << v->property("rotulo").toString() + QLatin1Char('=') + v->text();
    return r;
}

// Replaces FPre and everything drawn from it; it serves the opening, F5 and the button.
void TFormCompactar::Rever() {
    // Override cursors are stacked, so this one must be popped after a failed diagnosis too; that
    // is why the exception is caught before restoreOverrideCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FPre = FRotinas.Diagnosticar();
    } catch (const std::exception& e) {
        // Drops the previous diagnosis, so its sizes and terminals are not shown as current, and
        // puts the exception's text in the place of the impediment.
        FPre = {};
        FPre.Impedimento = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    // The rows have fixed positions and no layout, so old ones left here would lie under the new
    // ones.
    qDeleteAll(FSituacao->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    int y = 0;
    // Each call moves y down by 22, so the order of the calls below is the order on screen.
    auto linha = [&](const QString& rotulo, const QString& valor, const QString& cor = {}) {
        Linha(y, rotulo, valor, cor);
        y += 22;
    };
    linha(QStringLiteral("Arquivo do banco"), FPre.Caminho);
    if (FPre.Local) linha(QStringLiteral("Servidor"), QStringLiteral("este computador"), Verde);
    else linha(QStringLiteral("Servidor"), FPre.Servidor.isEmpty() ? QStringLiteral("local") : FPre.Servidor, Vermelho);
    linha(QStringLiteral("Tamanho"), TextoDeTamanho(FPre.TamanhoMB));
    linha(QStringLiteral("Livre no disco"), TextoDeTamanho(FPre.LivreMB));
    // The count is inserted first and its digits contain no place marker, so a "%" among the
    // terminal names, inserted last, is left as it is.
    if (FPre.Conexoes > 0)
        linha(QStringLiteral("Outros terminais"), QStringLiteral("%1 conectado(s): %2").arg(FPre.Conexoes).arg(FPre.QuemMais), Vermelho);
    else
        linha(QStringLiteral("Outros terminais"), QStringLiteral("nenhum — o banco está livre"), Verde);
    // An estimate of 9 minutes gives one plain row; 10 turns it orange and adds the row without a
    // caption.
    const int minutos = MinutosEstimados(FPre.TamanhoMB);
    linha(QStringLiteral("Tempo estimado"), QStringLiteral("cerca de %1 minuto(s)").arg(minutos), minutos >= 10 ? Laranja : QString());
    if (minutos >= 10) linha({}, QStringLiteral("reserve o tempo - faça fora do horário de atendimento"), Laranja);
    // The text is set in either case, but the label is seen only when Pode() is false.
    lblImpedimento->setText(FPre.Impedimento);
    lblImpedimento->setVisible(!FPre.Pode());
    AcertarBotoes();
}

// Compacting needs a diagnosis that allows it, no run in progress and no earlier success; the
// other two buttons just need no run in progress.
void TFormCompactar::AcertarBotoes() {
    btnCompactar->setEnabled(FPre.Pode() && !FRodando && !FConcluido);
    btnVerificar->setEnabled(!FRodando);
    btnFechar->setEnabled(!FRodando);
}

void TFormCompactar::CompactarAgora() {
    // The method is public and can be called without the button, so it tests the same conditions
    // again.
    if (!FPre.Pode() || FRodando || FConcluido) return;
    const int minutos = MinutosEstimados(FPre.TamanhoMB);
    // The size and the time come from the last Rever. Declining returns before any state has
    // changed.
    if (!Confirmar(QStringLiteral("Compactar o banco"),
                   QStringLiteral("O sistema vai gerar uma cópia de segurança do banco (%1) e reconstruí-lo. Deve levar cerca de %2 minuto(s).")
                       .arg(TextoDeTamanho(FPre.TamanhoMB))
                       .arg(minutos),
                   {QStringLiteral("O banco atual NÃO é apagado: ele fica guardado ao lado, renomeado."),
                    QStringLiteral("A cópia de segurança (.fbk) fica na subpasta backup."),
                    QStringLiteral("Nada é trocado antes de o banco reconstruído ser aberto e conferido."),
                    QStringLiteral("Ao terminar, o sistema fecha e você abre de novo.")},
                   QStringLiteral("Não desligue o computador nem feche o sistema durante a operação."),
                   QStringLiteral("Compactar agora"), QStringLiteral("Agora não")))
        return;
    // Must be set before the first progress message, whose processEvents could otherwise deliver a
    // close or an F5 in the middle of the work.
    FRodando = true;
    btnCompactar->setEnabled(false);
    btnVerificar->setEnabled(false);
    btnFechar->setEnabled(false);
    memLog->clear();
    LogPasso(QStringLiteral("Banco"), QStringLiteral("compactacao iniciada pelo operador"), FPre.Caminho);
    // Writes to widgets, so Compactar has to call it on the GUI thread. Scrolling to the maximum
    // keeps the newest line in view, and processEvents paints it while the compaction still holds
    // the thread.
    const TAndamento andamento = [this](const QString& texto) {
        memLog->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + texto);
        memLog->verticalScrollBar()->setValue(memLog->verticalScrollBar()->maximum());
        QApplication::processEvents();
    };
    // Filled in by Compactar: where the previous database was kept, and the reason of a failure.
    QString anterior, erro;
    bool ok = false;
    try {
        ok = FRotinas.Compactar(FPre, andamento, anterior, erro);
    } catch (const std::exception& e) {
        // An exception ends like an ordinary failure: ok is still false and erro carries its text.
        erro = QString::fromUtf8(e.what());
    }
    // btnCompactar is not enabled again here. After a failure it comes back through Rever and
    // AcertarBotoes, that is, with a new diagnosis.
    FRodando = false;
    btnVerificar->setEnabled(true);
    btnFechar->setEnabled(true);
    if (!ok) {
        andamento(QStringLiteral("FALHOU: ") + erro);
        MostrarErro(QStringLiteral("Não foi possível compactar"), erro);
        return;
    }
    // Set before accept(), because AbrirCompactarBanco tests this flag along with the dialog's
    // result.
    FConcluido = true;
    andamento(QStringLiteral("Concluído."));
    Informar(QStringLiteral("Banco compactado"),
             QStringLiteral("O banco foi reconstruído e já está no lugar. O sistema vai fechar agora — abra de novo para continuar."),
             {QStringLiteral("O banco anterior ficou guardado em:"), anterior, QString(),
              QStringLiteral("Pode apagá-lo depois de alguns dias de uso normal, se precisar do espaço.")},
             QStringLiteral("A atualização que estava falhando vai ser aplicada na próxima abertura."));
    accept();
}

// F5 is consumed during a run as well, when it does nothing. Esc goes on to QDialog and from there
// to reject().
void TFormCompactar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        if (!FRodando) Rever();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Stops Esc and the Fechar button during a run; accept() does not pass through here.
void TFormCompactar::reject() {
    if (FRodando) return;
    QDialog::reject();
}

// The same refusal for the title bar, where the event must be ignored to keep the window open.
void TFormCompactar::closeEvent(QCloseEvent* e) {
    if (FRodando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// The lambdas hold conexao by reference, which is enough because the dialog begins and ends inside
// this call; computador is copied into its lambda.
bool AbrirCompactarBanco(TConexao& conexao, const QString& computador, const QString& explicacao, QWidget* dono) {
    TFormCompactar::TRotinas rotinas;
    rotinas.Diagnosticar = [&conexao, computador] { return DiagnosticarBanco(conexao, computador); };
    rotinas.Compactar = [&conexao](const TPreVoo& pre, const TAndamento& andamento, QString& anterior, QString& erro) {
        return CompactarBanco(conexao, pre, andamento, anterior, erro);
    };
    TFormCompactar janela(std::move(rotinas), explicacao, dono);
    janela.Rever();
    // Closing the window without a successful compaction gives false, even when one was tried and
    // failed.
    return janela.exec() == QDialog::Accepted && janela.Concluido();
}
