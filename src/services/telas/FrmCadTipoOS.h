#pragma once
// "Tipos de O.S.": the order types, each with its extra fields, statuses and
// transitions, and the company's default type.
#include "services/os/TiposOS.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDados;
class TGradeBS;
class TModeloConsulta;

class QButtonGroup;
class QStandardItemModel;
class TCampoLista;
class TfrmCadTipoOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadTipoOS(TDados& dados, QWidget* dono = nullptr);

    void Novo();
    bool Gravar();
    void Excluir();
    void DefinirPadrao();
    void NovoCampo();
    void NovoStatus();
    void NovaTransicao();
    void NovoChecklist();
    void ExcluirChecklist();
    void NovoItemChecklist();
    void ExcluirItemChecklist();
    int TipoAtual() const { return m_tipo; }

    QLineEdit *edtDescricao = nullptr, *edtValidadeOrc = nullptr;
    QCheckBox *chkAtivo = nullptr, *chkEstoque = nullptr, *chkNFe = nullptr, *chkNFSe = nullptr, *chkOrcamento = nullptr;
    QLabel* lblPadrao = nullptr;
    // "Objeto do serviço": the button ids index NaturezasDoTipoOS().
    QButtonGroup* rgNatureza = nullptr;
    TGradeBS *dgTipos = nullptr, *dgCampos = nullptr, *dgStatus = nullptr, *dgTrans = nullptr;
    QTabWidget* abas = nullptr;
    // Captions of the order screen's sections (empty: the standard one).
    QLineEdit *edtRotuloProblema = nullptr, *edtRotuloLaudo = nullptr, *edtRotuloObjeto = nullptr;
    // The type's cIndOp: the automatic entry, then the operation indicators.
    TCampoLista* edtCindOp = nullptr;
    // The type's reception checklists and the questions of the selected one,
    // edited in place (description, order, "Sim"/"Não"), each edit saved at once.
    TGradeBS *dgChkTpl = nullptr, *dgChkItens = nullptr;
    int ChecklistAtual() const;

    // Whether the type panel holds what is not saved yet (the grids save each
    // cell as it is left).
    bool TemAlteracao() const;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Listar(int manter);
    void Mostrar(int tipo);
    void Detalhes();
    int CodigoDaLinha(TGradeBS* g, TModeloConsulta* m) const;
    QWidget* MontarChecklist();
    void ListarChecklists(int manter);
    void ListarItens(int manter);
    void ListarCampos(int manter);
    void ListarStatus(int manter);
    void ListarTransicoes(int manter);
    void GravarLinhaCampo(int linha);
    void GravarLinhaStatus(int linha);
    void GravarLinhaTransicao(int linha);
    void GravarLinhaChecklist(int linha);
    void GravarLinhaItem(int linha);
    // After a refused or saved cell, the grid shows what is stored again (once
    // the cell's edit is over).
    void Depois(const QString& erro, std::function<void()> reler);
    void EsticarColunas();
    TTipoOS DoPainel() const;
    void MostrarCIndOp(const QString& codigo);

    TDados& m_dados;
    TModeloConsulta* m_tipos = nullptr;
    QStandardItemModel *m_campos = nullptr, *m_status = nullptr, *m_trans = nullptr, *m_chkTpl = nullptr, *m_chkItens = nullptr;
    TTipoOS m_lido;   // the type as shown, to know what the panel changed
    QStringList m_codigosCIndOp;   // the key of each entry of edtCindOp
    int m_tipo = 0;
    bool m_carregando = false, m_enchendo = false;
};
