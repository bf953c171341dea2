#pragma once
// "Notas recebidas da SEFAZ": the NF-e issued against the company's CNPJ,
// by situation card and period; fetched (F3) or looked up by key (F2),
// accepted (F4) or refused (F5) at the authority, and turned into a
// purchase (F6) through the supplier-XML window.
#include "registers/telas/PecasDasTelas.h"

#include <QModelIndex>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QPainter;

class QDateEdit;
class QLabel;
class QLineEdit;
class TBotaoBS;
class TDados;
class TdmNFe;
class TGradeBS;
class TModeloConsulta;
class TNotasRecebidas;

class TFrmManifesto : public QWidget {
    Q_OBJECT
public:
    TFrmManifesto(TDados& dados, const QString& chave, QWidget* dono = nullptr);
    ~TFrmManifesto() override;

    void LocalizarPorChave(const QString& chave);
    TdmNFe& Nfe() { return *m_nfe; }
    int LinhaAtual() const;   // the current row's CODIGO, 0 without one
    void SelecionarCartao(int cartao);

    // What the buttons open (replaced by tests): the key dialog, and the
    // supplier-XML window on a file, answering the purchase it created.
    std::function<bool(QString& chave)> PedirChave;
    std::function<int(const QString& arquivo)> ImportarCompra;
    // Esc and "ESC · Fechar": the tab closes; a window hosting it closes instead.
    std::function<void()> Fechar;

    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QLineEdit* edtLoc = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbContagem = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbChave = nullptr;
    QLabel* lbPeriodo = nullptr;
    std::array<TBotaoBS*, 5> cartoes{};
    TBotaoBS *btnChave = nullptr, *btnLote = nullptr, *btnManifestar = nullptr, *btnDesconhecer = nullptr, *btnGerar = nullptr;

public slots:
    void CarregarLista();
    void btnLoteClick();
    void btnChaveClick();
    void btnManifestarClick();
    void btnDesconhecerClick();
    void btnGerarClick();
    void btnFiltrarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void TituloClick(int coluna);
    void AjustarColunas();
    void PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i);
    void AtualizarBotoes();
    void PintarCartoes(const std::array<int, 5>& numeros);

    TDados& m_dados;
    TDireitosTela m_direitos;
    std::unique_ptr<TdmNFe> m_nfe;
    std::unique_ptr<TNotasRecebidas> m_notas;
    TModeloConsulta* m_modelo = nullptr;
    int idx = -1;
    bool m_desc = true;
    int FSituacao = 0;
    bool FConsultandoLote = false;
};
