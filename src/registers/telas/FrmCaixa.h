#pragma once
// "Livro Caixa": the cash book of the current company in a period, by account,
// searched by column and counted by kind, with the previous balance and the
// period's totals; manual rows are added, altered and deleted under the rules
// of LivroCaixa, and the list prints as an HTML report.
#include "registers/LivroCaixa.h"
#include "registers/telas/PecasDasTelas.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmCaixa : public QWidget {
    Q_OBJECT
public:
    TfrmCaixa(TDados& dados, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edBusca = nullptr;
    QComboBox* cbConta = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS* btNovo = nullptr;
    TBotaoBS* btAlterar = nullptr;
    TBotaoBS* btExcluir = nullptr;
    TBotaoBS* btImprimir = nullptr;
    TBotaoBS* btCartao[3] = {};
    QLabel* lbContagem = nullptr;
    QLabel* lbAnterior = nullptr;
    QLabel* lbValorAnterior = nullptr;
    QLabel* lbEntrada = nullptr;
    QLabel* lbSaida = nullptr;
    QLabel* lbSaldo = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    const TFiltroLivroCaixa& Filtro() const { return m_filtro; }
    int CodigoAtual() const;

    // The manual-entry dialog for a row (0 new), modal; replaced by tests.
    std::function<void(int codigo)> AbrirLancamento;
    // The supervisor's authorisation for a reason; TFrmSupervisor by default.
    std::function<bool(const QString& motivo)> Autorizar;

public slots:
    void Filtrar();
    void Novo();
    void Alterar();
    void Excluir();
    void Imprimir();
    void Atualizar();
    void EscolherCartao(int tipo);
    void EscolherColuna(int coluna);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CarregarContas();
    void Posicionar(int codigo);
    bool PodeSeguir(const QString& motivo);
    TDados& m_dados;
    TDireitosTela m_direitos;
    TFiltroLivroCaixa m_filtro;
    TModeloConsulta* m_modelo = nullptr;
    bool m_ocultarAnterior = false;
    bool m_filtrando = false;
};
