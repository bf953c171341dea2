#pragma once
// The migration engine's own progress window ("Atualização do Banco de
// Dados"), for a pass run with no login window showing it: the step, the
// operation, the bar and the elapsed time; on errors it stays up with
// "Ver detalhes" and "Fechar" until the user closes it.
#include "schema/migrations/frmExecute.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TBotaoBS;

class TJanelaMigracao : public QDialog {
    Q_OBJECT
public:
    explicit TJanelaMigracao(QWidget* dono = nullptr);
    // Hooks that drive this window from a pass.
    TObservadorMigracao Observador();

    void Iniciar(int total);
    void Passo(int passo, int total, const QString& texto);
    void Mensagem(const QString& tipo, const QString& texto);
    void Tempo(int segundos, const QString& operacao);
    // With errors, waits for "Fechar"; without, shows the success for a moment.
    void Concluir(int erros, int avisos);
    void AlternarDetalhes();

    QLabel *lblTitulo = nullptr, *lblEtapa = nullptr, *lblOperacao = nullptr, *lblTempo = nullptr;
    QProgressBar* barra = nullptr;
    TBotaoBS *btnDetalhes = nullptr, *btnFechar = nullptr;
    QPlainTextEdit* memDetalhes = nullptr;

signals:
    void Concluida();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* m_painel = nullptr;
    int m_total = 1;
    int m_passo = 0;
    bool m_fechar = false;
};

// One pass of the migration book with its progress in this window. The number
// of migrations still pending afterwards (with an error or never applied).
int RodarMigracaoComJanela(TAmbienteMigracao ambiente, QWidget* dono);
