/*
 * Shows a window that has the database server write a backup copy and reports how the run went.
 * The constructor fills in the source, the folders on offer and a proposed file name; Executar
 * passes the folder and name to BackupBanco and shows its output in the memo as it arrives. A run
 * that succeeds sets m_feito, and done() turns that flag into the result of exec(), which
 * BackupAntesDoScript hands to its caller.
 */
#include "access/frmBackup.h"

#include "access/Backup.h"
#include "access/central/PaginaCentral.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmBackup::TfrmBackup(TDados& aDados, QWidget* aDono) : QDialog(aDono), m_dados(aDados) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup"));
    setFont(FonteDoTexto(12));
    resize(760, 560);
    auto* externa = new QVBoxLayout(this);
    externa->setContentsMargins(0, 0, 0, 0);
    externa->addWidget(CriarCabecalho(this, QStringLiteral("Backup"),
                                      QStringLiteral("Gera a cópia de segurança do banco de dados num arquivo .fbk, numa "
                                                     "pasta do servidor do banco.")));
    auto* corpo = new QWidget(this);
    auto* form = new QFormLayout(corpo);
    form->setContentsMargins(18, 14, 18, 14);
    edtbanco = new QLineEdit(corpo);
    edtbanco->setObjectName(QStringLiteral("edtbanco"));
    edtbanco->setReadOnly(true);
    form->addRow(QStringLiteral("Origem"), CaixaDeCampo(edtbanco));
    ComboBox1 = new TCampoLista(corpo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedHeight(34);
    ComboBox1->SetHint(QStringLiteral("As pastas do computador servidor do banco: é ele quem grava o arquivo."));
    form->addRow(QStringLiteral("Destino (pasta do servidor)"), ComboBox1);
    Edit2 = new QLineEdit(corpo);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("Arquivo"), CaixaDeCampo(Edit2));
    memo = new QPlainTextEdit(corpo);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    form->addRow(memo);
    externa->addWidget(corpo, 1);
    auto* rodape = RodapeDaJanela(this);
    btExecutar = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Executar"), QStringLiteral("Gera o backup agora"),
                                    [this] { Executar(); }, fnProcessar);
    btExecutar->setObjectName(QStringLiteral("btExecutar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    externa->addWidget(rodape);

    // The source shown is the database of the open connection. It is display only: Executar tests
    // that it is not blank, but the backup itself works from the connection parameters.
    const TParametrosConexao& p = m_dados.Conexao.Params;
    edtbanco->setText(p.Valor(QStringLiteral("Database")));
    ComboBox1->SetItens(BackupBanco::PastasDoServidor(p));
    // With no folder to offer, the index stays at -1 instead of pointing at a missing first item.
    ComboBox1->SetItemIndex(ComboBox1->Itens().isEmpty() ? -1 : 0);
    Edit2->setText(BackupBanco::NomeDoArquivo(QDateTime::currentDateTime()));
}

// Runs on the user-interface thread and returns when the backup has ended. If the source, folder
// or name is blank after trimming, it starts nothing and shows no message.
void TfrmBackup::Executar() {
    memo->clear();
    // Disabled for the whole run, which also stops F10, since keyPressEvent tests this button.
    btExecutar->setEnabled(false);
    const QString origem = edtbanco->text().trimmed(), pasta = ComboBox1->Texto().trimmed(),
                  arquivo = Edit2->text().trimmed();
    if (!origem.isEmpty() && !pasta.isEmpty() && !arquivo.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            BackupBanco::Executar(m_dados.Conexao.Params, pasta, arquivo, [this](const QString& l) {
                memo->appendPlainText(l);
                // Lets the memo repaint between lines while this thread is busy. User input is
                // left out, so no key or click can close the window or start something else
                // mid-run.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            memo->appendPlainText(QStringLiteral("Backup concluído com sucesso!"));
            m_feito = true;
            QApplication::restoreOverrideCursor();
        } catch (const std::exception& e) {
            // Restored before the error dialog opens, so the user does not face it with the wait
            // cursor.
            QApplication::restoreOverrideCursor();
            LogErro(QStringLiteral("Backup"), QStringLiteral("gerar backup"), MensagemDaExcecao(e));
            // The server's own words go as detail lines, under what they mean for the user.
            MostrarErro(QStringLiteral("Falha"),
                        QStringLiteral("Erro a gerar backup\r\nO servidor do banco não gerou a cópia em %1. Confira se a "
                                       "pasta existe no computador servidor e se o Firebird pode gravar nela.")
                            .arg(pasta),
                        LinhasDe(MensagemDaExcecao(e)));
        }
    }
    btExecutar->setEnabled(true);
}

// accept() and reject() both end here, so the argument can be ignored. A failed run after a
// successful one does not take m_feito back.
void TfrmBackup::done(int) { QDialog::done(m_feito ? QDialog::Accepted : QDialog::Rejected); }

bool BackupAntesDoScript(TDados& dados, QWidget* dono) {
    TfrmBackup janela(dados, dono);
    return janela.exec() == QDialog::Accepted;
}

void TfrmBackup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && btExecutar->isEnabled()) {
        Executar();
        return;
    }
    // Enter walks through the fields; left to QDialog it could press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
