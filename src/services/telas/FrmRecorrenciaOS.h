#pragma once
// "Contratos de Recorrência de O.S.": the contracts that turn a model order
// into a new open order every so many days, and the generation on request.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmRecorrenciaOS : public QDialog {
    Q_OBJECT
public:
    TfrmRecorrenciaOS(TDados& dados, QWidget* dono = nullptr);

    void Novo();
    bool Gravar();
    void Atualizar();
    void Gerar();
    void Excluir();
    bool Editando() const { return m_editando; }

    QLineEdit *edtDescricao = nullptr, *edtModelo = nullptr, *edtPeriodicidade = nullptr, *edtProxima = nullptr,
              *edtFim = nullptr, *edtObs = nullptr;
    QCheckBox* chkAtivo = nullptr;
    QLabel* lblModeloInfo = nullptr;
    TGradeBS* dgContratos = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void Listar(int manter);
    void Mostrar(int codigo);
    void AtualizarResumo();
    int ContratoDaLinha() const;

    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    int m_codigo = 0;
    bool m_editando = false, m_carregando = false;
};
