#pragma once
// "Repasse de NCM por Grupo": the products listed by the filters, marked in
// the grid, and the adjustment of one tab applied to the marked ones.
#include "fiscal/rules/ClassificacaoTributaria.h"
#include "fiscal/rules/RepasseNCM.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TFrmRepasseNCM : public QDialog {
    Q_OBJECT
public:
    TFrmRepasseNCM(TDados& dados, QWidget* dono = nullptr);

    QComboBox *cbGrupo = nullptr, *cbMarca = nullptr, *cbEstoque = nullptr, *cbStatus = nullptr;
    QLineEdit *edDescricao = nullptr, *edFiltroNCM = nullptr, *edFiltroCFOP = nullptr;
    TGradeBS* grade = nullptr;
    QCheckBox* chkTodos = nullptr;
    QTabWidget* paginas = nullptr;
    // ICMS tab
    QCheckBox *chkTributacao = nullptr, *chkCFOP = nullptr, *chkNCM = nullptr, *chkCST = nullptr, *chkCSOSN = nullptr;
    QComboBox* cbSituacao = nullptr;
    QLineEdit *edCFOP = nullptr, *edNCM = nullptr, *edCST = nullptr, *edCSOSN = nullptr, *edCEST = nullptr;
    // PIS/COFINS tab
    QCheckBox *chkCSTE = nullptr, *chkCSTS = nullptr;
    QLineEdit *edCSTE = nullptr, *edCSTS = nullptr, *edPIS = nullptr, *edCOFINS = nullptr;
    QComboBox* cbOrigem = nullptr;
    QLabel* lblTotal = nullptr;
    // IBS/CBS tab: code, name and CST description of the row's classification.
    QComboBox* cbClassificacao[3] = {nullptr, nullptr, nullptr};
    QProgressBar* pbProgresso = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const QSet<int>& Marcados() const { return m_marcados; }
    void Marcar(int linha);

public slots:
    void Pesquisar();
    void AjustarOpcoes();
    void AjustarPisCofins();
    void AutoNCM();
    void NCMPorIA();
    void SelecionarInvalidos();
    void GerarRelatorio();

    // The classification chosen for a row is written when the cursor leaves
    // it (or the list is read again, or the window closes); false when the
    // write failed (shown, nothing written).
    bool GravarClassificacaoPendente();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* MontarICMS();
    QWidget* MontarPisCofins();
    QWidget* MontarInvalidos();
    QWidget* MontarIBSCBS();
    void MostrarClassificacao(int linha);
    void EscolherClassificacao(int indice);
    void IniciarProgresso();
    void Avancar(int feitos);
    void Mostrar(TConsulta& q);
    void DesenharMarcas();
    void AtualizarCEST();
    QList<int> Listados() const;
    void Resultado(const TResultadoRepasse& r);
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    QSet<int> m_marcados;
    bool m_desenhando = false;
    QList<TClassificacaoOficial> m_classificacoes;
    QPair<int, QString> m_classificacaoPendente{0, QString()};  // product, code
};
