#pragma once
// "Curva ABC - Giro, Margem e Estoque": the ABC curve of the products as an
// interactive page with its filters, the product list, the size/colour
// detail, the stock card and register of a product and the purchase preview.
#include "reports/abc/CurvaABC.h"

#include <QDialog>
#include <QJsonObject>
#include <memory>

class TDados;
class TPainelWeb;
enum class TRespostaPagina;

class TfrmRelCurvaABC : public QDialog {
public:
    TfrmRelCurvaABC(TDados& dados, QWidget* dono);
    ~TfrmRelCurvaABC() override;
    QString MontarDados();
    TRespostaPagina TratarAcao(const QJsonObject& mensagem);
    void AbrirProduto(int codigo, const QString& modo);
    void EnviarGrade(int codigo);
    void PreviaCompra(int fornecedor);

    TPainelWeb* Painel() const { return FPainel; }
    const TFiltrosABC& Filtros() const { return FFiltros; }
    const QString& Preset() const { return FPreset; }
    // Opens the screens of a product (settable for tests: stock card or register).
    std::function<void(int codigo, const QString& modo)> AoAbrirProduto;

private:
    void DefinirPeriodo(const QString& preset, const QDate& ini = {}, const QDate& fim = {});
    // Runs after the browser's event has returned: the screens it opens are modal.
    void DepoisDoCallback(const QString& acao, int valor, const QString& modo);
    void AbrirTelaDoProduto(int codigo, const QString& modo);

    TDados& FDados;
    TFiltrosABC FFiltros;
    QString FPreset;
    std::unique_ptr<TCurvaABC> FCurva;
    TPainelWeb* FPainel;
};
