#pragma once
// "CTe": the company's road CT-e by period and situation, with the new CT-e
// (numbered at once), its transmission (the editor's F3 flow) and its
// cancellation. The rules live in ConsoleCTe, NumeracaoCTe and TransmissaoCTe.
#include <QWidget>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TComponenteCTe;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsCTe_Rodo : public QWidget {
    Q_OBJECT
public:
    TfrmConsCTe_Rodo(TDados& dados, QWidget* dono);
    ~TfrmConsCTe_Rodo() override;
    void AplicarFiltro();
    int CodigoAtual() const;
    // The CT-e component for one operation (tests: one on the simulated authority).
    std::function<std::unique_ptr<TComponenteCTe>()> CriarComponente;

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edLocalizar = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbTotal = nullptr;
    TBotaoBS *btNovo = nullptr, *btTransmitir = nullptr, *btCancelar = nullptr, *btFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Novo();
    void Transmitir();
    void Cancelar();
    void Executar(const QString& acao, const std::function<void()>& f);
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
