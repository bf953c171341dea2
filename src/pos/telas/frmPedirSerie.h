#pragma once
// "Número de série": the serial of the unit a till sells, for a product that
// controls serials. Scanned or typed, or chosen from the product's available
// units; a serial not registered may be registered here with a supervisor
// (F6). The answer is the unit's PRODUTO_SERIAL code, 0 when none.
#include <QDialog>

class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmPedirSerie : public QDialog {
    Q_OBJECT
public:
    TfrmPedirSerie(TDados& dados, int produto, const QString& descricao, QWidget* dono = nullptr);

    // Opens the window for the product and returns the chosen unit's code (0: none).
    static int Pedir(TDados& dados, int produto, const QString& descricao, QWidget* dono = nullptr);

    QLineEdit* edtSerie = nullptr;
    TGradeBS* grdSeries = nullptr;
    QLabel* lblMensagem = nullptr;
    TBotaoBS* btnConfirmar = nullptr;
    TBotaoBS* btnCadastrar = nullptr;
    TBotaoBS* btnCancelar = nullptr;
    int FProduto = 0;
    int FEscolhida = 0;

    void Confirmar();
    void Cadastrar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Escolher(int codigo, const QString& numero);
    void EscolherDaLista();
    void Mostrar(const QString& texto, bool erro);
    TDados& d;
    TModeloConsulta* m_series = nullptr;
};
