#pragma once
// The opening picture: a borderless window that shows the shop's picture
// for three seconds. A double-click lets the user choose another picture
// unless the installation forbids it.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

// Where the picture setting lives (the installation's configuration row).
struct TConfigAbertura {
    std::function<QString()> caminho;                 // TELA_ABERTURA
    std::function<bool()> bloqueado;                  // BLOQUEAR_PERSONALIZACAO = 'S'
    std::function<void(const QString&)> gravar;       // stores TELA_ABERTURA and commits
    std::function<QString()> escolherArquivo;         // open-picture dialog; empty: none chosen
};

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(TConfigAbertura config, QWidget* pai = nullptr);
    void CarregarImagem();
    // Double-click on the picture.
    void TrocarImagem();
    bool TemImagem() const;
    QTimer& Temporizador() { return m_timer; }

protected:
    void showEvent(QShowEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    TConfigAbertura m_config;
    QLabel* m_imagem;
    QTimer m_timer;
};
