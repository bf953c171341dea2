#pragma once
// "Seguradora" and "Averbação" of an open manifest, typed in two grids: its
// insurers (who answers for the insurance, CNPJ, name, policy) and, for the
// insurer chosen in the first, its endorsements. A new insurer is stored
// once its name is typed, an endorsement as soon as it is; after that each
// cell is stored as it is left. Delete removes the current row of the grid
// that has the focus (an insurer with its endorsements).
#include "fiscal/transport/mdfe/EditorMDFe.h"

#include <QDialog>
#include <vector>

class QLabel;
class TDados;
class TGradeBS;
class TLinhasDigitadas;

class TfrmSeguradorasMDFe : public QDialog {
    Q_OBJECT
public:
    TfrmSeguradorasMDFe(TDados& dados, int codigo, QWidget* dono);

    TGradeBS *gradeSeguradoras = nullptr, *gradeAverbacoes = nullptr;
    QLabel* lbSeguradora = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar(int seguradora = -1);
    void MostrarAverbacoes();
    void GravarSeguradora(int linha);
    void GravarAverbacao(int linha);
    void ExcluirSeguradora(int linha);
    void ExcluirAverbacao(int linha);
    // The stored insurer of the current row of the first grid (nullptr none).
    const EditorMDFe::TSeguradoraMDFe* SeguradoraAtual() const;
    TDados& d;
    int m_codigo;
    std::vector<EditorMDFe::TSeguradoraMDFe> m_seguradoras;
    TLinhasDigitadas *m_linhasSeguradoras = nullptr, *m_linhasAverbacoes = nullptr;
};
