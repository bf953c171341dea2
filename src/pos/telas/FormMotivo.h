#pragma once
// The reason window of the till's audited actions (deleting a line,
// cancelling the sale): one reason from the fixed list and an optional
// detail, "Outro" only with a detail. The answer is the composed reason.
#include <QDialog>
#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;
class TBotaoBS;

class TFormMotivo : public QDialog {
    Q_OBJECT
public:
    TFormMotivo(const QString& titulo, const QString& prompt, QWidget* dono = nullptr);

    // Veils the screen, asks, and gives the composed reason; false when given up.
    static bool Pedir(const QString& titulo, const QString& prompt, QString& motivo);

    QLabel* lblTitulo = nullptr;
    QLabel* lblPrompt = nullptr;
    QComboBox* cbMotivo = nullptr;
    QLineEdit* edtDetalhe = nullptr;
    QLabel* lblErro = nullptr;
    TBotaoBS* btnCancelar = nullptr;
    TBotaoBS* btnConfirmar = nullptr;
    TBotaoBS* btnFechar = nullptr;

    // The chosen reason, " - " and the trimmed detail, cut to 255 characters.
    QString Motivo() const;
    void Confirmar();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool TeclaEnter(QObject* alvo);
    void MostrarErro(const QString& texto);
    QPoint m_arrasto;
    bool m_arrastando = false;
};

// Hands the reasons of the till's audit to this window (the program's start-up).
void InstalarJanelaMotivo();
