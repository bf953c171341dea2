#pragma once
// "Atualização do sistema": the updater's situation, its state and progress,
// what the new version changes, and the check, download and installation.
#include "schema/update/SituacaoAtualizacao.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QTextEdit;
class QWidget;
class TBotaoBS;

class TFormAtualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TFormAtualizacao(TAtualizador& atualizador, QWidget* dono = nullptr);
    // The reading the window shows; by default the updater's own (tests give theirs).
    std::function<TInstantaneoAtualizador()> Ler;
    // Ends the program after an installation (default: the application quits).
    std::function<void()> Encerrar;

    void AtualizarTela();
    void Procurar();
    void BaixarAgora();
    void Instalar();
    bool Instalando() const { return FInstalando; }
    // "Rótulo=Valor" of each situation line, in order.
    QStringList LinhasDaSituacao() const;

    QLabel* lblEstado = nullptr;
    QProgressBar* barra = nullptr;
    QTextEdit* memNotas = nullptr;
    TBotaoBS *btnProcurar = nullptr, *btnBaixar = nullptr, *btnInstalar = nullptr, *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    TAtualizador& FAtualizador;
    bool FInstalando = false;
    QWidget* FSituacao = nullptr;
};

// Opens the update window modally over `dono` (the updater's notifications
// refresh it while it is open) and starts a check when one is due.
void AbrirAtualizacao(TAtualizador& atualizador, QWidget* dono);
