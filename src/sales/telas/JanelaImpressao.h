#pragma once
// The print choice of the back-office lists: a small window with two option
// cards, "Folha A4" and "Bobina", and in the order's variant the check box
// "Imprime o endereço do cliente". The caller shows it modally and reads the
// choice (0 none, 1 A4, 2 receipt) and, for an order, the box.
#include <QDialog>
#include <QString>

class QCheckBox;
class TCartaoImpressao;

class TJanelaImpressao : public QDialog {
    Q_OBJECT
public:
    enum TEscolha { eNenhuma = 0, eFolhaA4 = 1, eBobina = 2 };
    // The quote's variant.
    static TJanelaImpressao* CriarCom(const QString& aSubtitulo, QWidget* dono = nullptr);
    // The order's variant, with the address box ticked as `aEndereco`.
    static TJanelaImpressao* CriarCom(const QString& aSubtitulo, bool aEndereco, QWidget* dono = nullptr);

    int FEscolha = eNenhuma;
    bool ComEndereco() const;
    QCheckBox* FChk = nullptr;   // order variant only
    TCartaoImpressao* Cartao(int opcao) const { return opcao == 1 ? m_a4 : m_bobina; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TJanelaImpressao(const QString& subtitulo, bool pedido, bool endereco, QWidget* dono);
    void Escolher(int opcao);
    TCartaoImpressao *m_a4 = nullptr, *m_bobina = nullptr;
};

// Shows the window modally with the background darkened behind it and frees
// it; the choice. `endereco` null asks the quote's variant; otherwise the
// order's, its box starting as *endereco and left in it whatever the choice.
int EscolherImpressao(const QString& subtitulo, bool* endereco, QWidget* dono);

// One option card: its icon (a sheet, a receipt printer) in a tinted square, the title, the description
// and a chevron; highlighted under the mouse; a click chooses it.
class TCartaoImpressao : public QWidget {
    Q_OBJECT
public:
    TCartaoImpressao(int opcao, const QString& titulo, const QString& descricao, QWidget* pai);
    const QString& Titulo() const { return m_titulo; }
    bool Realcado() const { return m_realce; }

signals:
    void Escolhido(int opcao);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void DesenharIcone(class QPainter& p, const QRect& quadro);
    int m_opcao;
    QString m_titulo, m_descricao;
    bool m_realce = false;
};
