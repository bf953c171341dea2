#pragma once
// "Séries do produto": one product's serial numbers, where new ones are
// scanned in one after another (tied to a purchase when opened from one),
// and where an available serial is deleted or a returned one released.
#include <QDialog>

class QLabel;
class QLineEdit;
class TCabecalhoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmSeriesProduto : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally. `aFkCompra` and `aEsperadas` are 0 when it
    // is not opened from a purchase.
    static void Abrir(TDados& dados, int aProduto, int aFkCompra, int aEsperadas, QWidget* dono = nullptr);

    TfrmSeriesProduto(TDados& dados, int aProduto, int aFkCompra, int aEsperadas, QWidget* dono = nullptr);

    QLineEdit* edtNova = nullptr;
    QLabel* lblRetorno = nullptr;
    QLabel* lblContagem = nullptr;
    TGradeBS* grade = nullptr;

public slots:
    void Cadastrar();
    void Excluir();
    void Liberar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void Carregar(int posicionarEm = 0);
    void Contar();
    void Retorno(const QString& texto, bool erro);
    int CodigoSelecionado(QString* numero = nullptr) const;

    TDados& m_dados;
    int m_produto;
    int m_compra;
    int m_esperadas;
    TCabecalhoBS* m_cabecalho = nullptr;
    TModeloConsulta* m_modelo = nullptr;
};
