#pragma once
// "CF-e SAT": the company's SAT coupons of a period, one situation at a time,
// with the selected coupon's items; F4/F3 send the coupons the device never
// accepted, F2 cancels an accepted one within the device's 30 minutes, F5
// reprints its extract, F6 shows the period's list and F10 packs the month
// for the accountant.
#include "checkout/ConsoleSat.h"
#include "fiscal/nfce/PainelNFCe.h"
#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class TAbasBS;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmSat : public QWidget {
    Q_OBJECT
public:
    TfrmSat(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    ~TfrmSat() override;

    // The situation tabs, in order.
    static QString LetraDaAba(int indice);

    QLineEdit* edBusca = nullptr;
    QLabel* lbBusca = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    TAbasBS* abasSituacao = nullptr;
    TAbasBS* abas = nullptr;
    QStackedWidget* paginas = nullptr;
    TGradeBS* grade = nullptr;
    TGradeBS* gradeItens = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbTotalCupom = nullptr;
    QLabel* lbTotalItens = nullptr;
    TBotaoBS* btCancelar = nullptr;
    TBotaoBS* btTodos = nullptr;
    TBotaoBS* btTransmitir = nullptr;
    TBotaoBS* btImprimir = nullptr;
    TBotaoBS* btRelatorio = nullptr;
    TBotaoBS* btMes = nullptr;
    // The month panel ("Enviar Email").
    // The month page for the accountant.
    TPaginaMesContador paginaMes;

    TModeloConsulta* Modelo() const { return m_modelo; }
    TModeloConsulta* ModeloItens() const { return m_itens; }
    int CodigoAtual() const;
    TConsoleSat& Console() { return *m_console; }
    // The supervisor's approval of a cancellation; tests replace it.
    TConsoleSat::TAutorizarSupervisor Autorizar;

public slots:
    void Localizar();
    void EscolherColuna(int coluna);
    void TransmitirF4();
    void TransmitirTodosF3();
    void CancelarF2();
    void ImprimirF5();
    void RelatorioF6();
    void AbrirFechamentoMes();
    void GerarMes();
    void EnviarMes();
    void FecharMes();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriarPaginaMes();
    void AoMudarLinha();
    void MostrarAba(int indice);
    bool Disponivel(TBotaoBS* b) const;
    void Executar(TBotaoBS* b, const std::function<void()>& acao);

    TDados& m_dados;
    bool m_editar = false;
    bool m_carregando = true;
    PainelNFCe::TFiltroListaNFCe m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    TModeloConsulta* m_itens = nullptr;
    std::unique_ptr<TDMSat> m_sat;
    std::unique_ptr<TConsoleSat> m_console;
};

// Fiscal > NFC-e opens this console for a company that issues SAT coupons.
void RegistrarConsoleSat();
