#pragma once
// "CTe": the company's road CT-e by period and situation, with the new CT-e
// (numbered at once) and the editor where it is written and transmitted, the
// cancellation, the voiding of a number range, the recovery of a duplicate,
// the correction letter, the DACTE, the e-mail and the list report. The
// rules live in ConsoleCTe, NumeracaoCTe, EditorCTe and TransmissaoCTe.
#include "fiscal/transport/telas/PecasConsoleCTe.h"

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
    // Opens the editor on a CT-e and returns when it closes (tests drive it themselves).
    std::function<void(int codigo)> AbrirEditor;
    // The e-mail window of a CT-e (the program's by default).
    std::function<void(int codigo)> EnviarEmail;

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edLocalizar = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel *lbTotal = nullptr, *lbLocalizar = nullptr;
    // A click on a column title: the search and the order go by that column.
    void OrdenarPor(int secao);
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btCancelar = nullptr, *btInutilizar = nullptr, *btRecuperar = nullptr,
             *btCCe = nullptr, *btImprimir = nullptr, *btEmail = nullptr, *btRelatorio = nullptr, *btWhats = nullptr,
             *btFechar = nullptr;
    // F5: voids a number range of the series ("Inutilizar numeração").
    void Inutilizar(int ano, int serie, int inicio, int fim, const QString& justificativa);
    // F8: one correction sent with every registered one ("Carta de Correção").
    void EnviarCCe(const QString& grupo, const QString& campo, const QString& valor);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void VestirColunas();
    void Novo();
    void Alterar();
    void Cancelar();
    void PainelInutilizar();
    void Recuperar();
    void PainelCCe();
    void Imprimir();
    void Email();
    void Relatorio();
    void Whats();
    void AplicarBotoes();
    QString SituacaoDaAba() const;
    bool m_incluir = true, m_editar = true, m_pesquisaPorParte = false;
    // A new column starts ascending.
    TOrdemConsoleCTe m_ordem;
    void Executar(const QString& acao, const std::function<void()>& f);
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
