#include "fiscal/files/sintegra/GeracaoSintegra.h"

#include "fiscal/files/RegrasSped.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sintegra/EscritorSintegra.h"

#include <QDir>

namespace GeracaoSintegra {
QString ConferirPeriodo(const QDate& inicio, const QDate& fim, const QDate& hoje)
{
    if (!inicio.isValid() || !fim.isValid())
        return QStringLiteral("A data inicial e a data final não formam um intervalo válido.");
    if (inicio > fim)
        return QStringLiteral("Data Final não pode ser menor que a inicial");
    if (fim > hoje)
        return QStringLiteral("Data Final não pode ser maior que a data atual");
    return {};
}

void PeriodoPadrao(const QDate& hoje, QDate& inicio, QDate& fim, QDate& inventario)
{
    const QDate mesAnterior = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    inicio = mesAnterior;
    fim = mesAnterior.addDays(mesAnterior.daysInMonth() - 1);
    inventario = QDate(hoje.year() - 1, 12, 31);
}

QString Gerar(const TPedidoSintegra& p, IFonteSintegra& fonte)
{
    const QString pasta = QDir(p.PastaDoPrograma).filePath(QStringLiteral("Sintegra"));
    const QString caminho = QDir(pasta).filePath(RegrasSped::NomeArquivoSintegra(p.Cabecalho.Inicio));
    TEscritorSintegra escritor(caminho);
    escritor.Escrever(RegistrosSintegra::Registro10(p.Empresa, p.Cabecalho));
    escritor.Escrever(RegistrosSintegra::Registro11(p.Empresa));
    fonte.Documentos50([&](const TDocumentoSintegra& d) { escritor.Escrever(RegistrosSintegra::Registro50(d)); });
    fonte.Documentos53([&](const TDocumentoSintegra& d) {
        escritor.Escrever(RegistrosSintegra::Registro53(d, d.Total, d.Icms));
    });
    fonte.Itens54([&](const TItemSintegra& i) { escritor.Escrever(RegistrosSintegra::Registro54(i)); });
    fonte.Resumos61([&](const TResumoDiarioSintegra& r) { escritor.Escrever(RegistrosSintegra::Registro61(r)); });
    fonte.Resumos61R([&](const TResumoProdutoSintegra& r) { escritor.Escrever(RegistrosSintegra::Registro61R(r)); });
    if (p.GerarInventario)
        fonte.Inventario74([&](const TInventarioSintegra& r) { escritor.Escrever(RegistrosSintegra::Registro74(r)); });
    fonte.Produtos75([&](const TProdutoSintegra& r) { escritor.Escrever(RegistrosSintegra::Registro75(r)); });
    escritor.Concluir(p.Empresa.Cnpj, RegistrosSintegra::IeDoArquivo(p.Empresa.Ie));
    return caminho;
}
}
