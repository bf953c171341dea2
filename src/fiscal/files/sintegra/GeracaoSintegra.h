#pragma once
// The Sintegra file of one period: registers 10 and 11 of the company, then
// what the source hands over type by type (50, 53, 54, 61, 61R, 74, 75),
// streamed line by line, closed by the type-90 totals. The source reads the
// operational tables; the generation only orders, checks and writes.
#include "fiscal/files/sintegra/RegistrosSintegra.h"

#include <QString>
#include <functional>

class IFonteSintegra {
public:
    virtual ~IFonteSintegra() = default;
    template <class T>
    using Receber = std::function<void(const T&)>;
    // Each call hands the rows of one register in file order.
    virtual void Documentos50(const Receber<TDocumentoSintegra>& receber) = 0;
    // Documents with ST; the base and value go in Total and Icms.
    virtual void Documentos53(const Receber<TDocumentoSintegra>& receber) = 0;
    virtual void Itens54(const Receber<TItemSintegra>& receber) = 0;
    virtual void Resumos61(const Receber<TResumoDiarioSintegra>& receber) = 0;
    virtual void Resumos61R(const Receber<TResumoProdutoSintegra>& receber) = 0;
    virtual void Inventario74(const Receber<TInventarioSintegra>& receber) = 0;
    virtual void Produtos75(const Receber<TProdutoSintegra>& receber) = 0;
};

struct TPedidoSintegra {
    TEmpresaSintegra Empresa;
    TCabecalhoSintegra Cabecalho;
    bool GerarInventario = false;
    QString PastaDoPrograma;   // the file goes to <pasta>/Sintegra/mmaaaa.txt
};

namespace GeracaoSintegra {
// The period's refusal ("Data Final não pode ser menor que a inicial", ...),
// empty when the period may be generated on `hoje`.
QString ConferirPeriodo(const QDate& inicio, const QDate& fim, const QDate& hoje);
// Default dates on `hoje`: the previous month and 31/12 of the previous year.
void PeriodoPadrao(const QDate& hoje, QDate& inicio, QDate& fim, QDate& inventario);
// Writes the file and returns its path; throws TErroArquivoFiscal with the
// user's message on any fault (the previous file of the month stays).
QString Gerar(const TPedidoSintegra& pedido, IFonteSintegra& fonte);
}
