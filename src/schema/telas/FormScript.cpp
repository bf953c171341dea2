/*
 * Builds the script window entirely in code and hands the typed text to FExecutor, whose message
 * comes back to the label under the editor. The window decides nothing about the SQL: both
 * callbacks given to the constructor go straight to the executor. The end of the file keeps one
 * backup function for the whole program, set by DefinirBackupDoScript and called by
 * BackupDoScript. The dialog does not call it, so whoever opens the window links the two through
 * fazerBackup.
 */
#include "schema/telas/FormScript.h"

#include "platform/db/Conexao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmScript::TfrmScript(TConexao& conexao, std::function<bool()> podeExecutar, std::function<bool()> fazerBackup, QWidget* dono)
    : QDialog(dono), FExecutor(conexao) {
    // Both parameters are empty after these moves, so later code here must use the executor's
    // members.
    FExecutor.PodeExecutar = std::move(podeExecutar);
    FExecutor.FazerBackup = std::move(fazerBackup);
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QStringLiteral("Executar Script"));
    setFont(FonteDoTexto(12));
    resize(860, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Executar Script"),
                                     QStringLiteral("Roda um comando SQL direto no banco de dados. Uso do suporte: o que for "
                                                    "executado não tem volta.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    lc->setSpacing(10);
    auto* faixa = new QLabel(QStringLiteral("ATENÇÃO!!! ANTES DE EXECUTAR O CAMANDO SQL FAÇA O BACKUP DO SISTEMA."), corpo);
    faixa->setObjectName(QStringLiteral("lblAtencao"));
    faixa->setFont(FonteDoTexto(12, true));
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setMinimumHeight(34);
    faixa->setStyleSheet(QStringLiteral("color: #842029; background: #F8D7DA; border: 1px solid #F5C2C7; border-radius: 4px;"));
    lc->addWidget(faixa);
    memScript = new QPlainTextEdit(corpo);
    memScript->setObjectName(QStringLiteral("memScript"));
    memScript->setFont(QFont(FamiliaMonoespacada(), 10));
    memScript->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid #DEE5E6; border-radius: 4px; color: #212529; }"));
    // Stretch 1 gives the editor the spare height when the window grows; the warning and the
    // message keep their own.
    lc->addWidget(memScript, 1);
    lblMensagem = new QLabel(corpo);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(FonteDoTexto(12, true));
    lc->addWidget(lblMensagem);
    layout->addWidget(corpo, 1);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnExecutar = CriarBotaoDaFuncao(rodape, QStringLiteral("Executar SQL"),
                                     QStringLiteral("Faz o backup e roda o script no banco de dados"), [this] { ExecutarSql(); },
                                     fnProcessar);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    // QDialog already turns the Esc key into reject(), so the key and the button end the same way
    // without a key handler here.
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha esta janela"), [this] { reject(); },
                                   fnSair);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    layout->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

// Sends the whole text, even when part of it is selected. The old message is cleared first so that
// it cannot pass for the result of this run, and Mensagem() is read only after Executar returns.
bool TfrmScript::ExecutarSql() {
    lblMensagem->clear();
    const bool ok = FExecutor.Executar(memScript->toPlainText());
    lblMensagem->setStyleSheet(ok ? QStringLiteral("color: #198754;") : QStringLiteral("color: #DC3545;"));
    lblMensagem->setText(FExecutor.Mensagem());
    return ok;
}

namespace {
// A static inside a function is built on the first call, so registration works even during another
// file's static initialisation. It starts empty.
TBackupDoScript& JanelaDeBackup() {
    static TBackupDoScript janela;
    return janela;
}
}  // namespace

// A later call replaces the earlier function, and an empty one removes it.
void DefinirBackupDoScript(TBackupDoScript abrir) { JanelaDeBackup() = std::move(abrir); }

// The first test matters because calling an empty std::function throws; here it gives false, the
// same answer as a backup that was not made.
bool BackupDoScript(TDados& dados, QWidget* dono) { return JanelaDeBackup() && JanelaDeBackup()(dados, dono); }
