#include "fiscal/nfe/CabecalhoNFe.h"

#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/NotaNFe.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>

namespace {
const QString kNFe = QStringLiteral("NFe");

QString Texto(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }

struct TNotaAberta {
    int numero = 0, empresa = 0, venda = 0;
    QString serie, movimento;
    QDateTime emissao;
};

TNotaAberta LerNotaAberta(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select NUMERO, SERIE, FKEMPRESA, coalesce(FKVENDA, 0), MOVIMENTO, DATA_EMISSAO from "
                                  "NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    TNotaAberta n;
    if (q.Vazia()) return n;
    n.numero = q.Campo(0).ComoInteiro();
    n.serie = Texto(q.Campo(1));
    n.empresa = q.Campo(2).ComoInteiro();
    n.venda = q.Campo(3).ComoInteiro();
    n.movimento = Texto(q.Campo(4));
    if (!q.Campo(5).EhNulo()) n.emissao = QDateTime(q.Campo(5).ComoData(), QTime(0, 0));
    return n;
}
}  // namespace

void AplicarClienteNaNota(TCabecalhoNFe& c, const QString& ufCliente, const QString& ufEmpresa, const QString& documento) {
    if (c.Devolucao()) return;
    const QString cfop = c.CFOP > 0 ? QString::number(c.CFOP) : QString();
    const QString movimento = c.MOVIMENTO.trimmed().toUpper();
    if (movimento == QLatin1String("S")) {
        if (!ufCliente.isEmpty() && ufCliente.compare(ufEmpresa, Qt::CaseInsensitive) == 0 && !cfop.startsWith('5'))
            c.CFOP = 5102;
    } else if (movimento.isEmpty()) {
        if (!cfop.startsWith('6')) c.CFOP = 6102;
        c.MOVIMENTO = QStringLiteral("S");
    }
    QString digitos = documento;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos.size() == 11) c.CONSUMIDOR_FINAL = QStringLiteral("S");
}

void TrocarClienteDaNota(TDados& d, TNotaNFe& nota, int cliente) {
    TCabecalhoNFe& c = nota.Cabecalho();
    c.ID_CLIENTE = cliente;
    if (cliente <= 0) return;
    TConsulta q(d.Conexao, QStringLiteral("select P.UF, P.CNPJ, E.UF from PESSOA P cross join EMPRESA E where P.CODIGO = :P "
                                          "and E.CODIGO = :E"));
    q.Param("P").ComoInteiro(cliente);
    q.Param("E").ComoInteiro(c.FKEMPRESA);
    q.Abrir();
    if (q.Vazia()) return;
    AplicarClienteNaNota(c, Texto(q.Campo(0)).toUpper(), Texto(q.Campo(2)).toUpper(), Texto(q.Campo(1)));
}

bool NaturezaPelosItens(TDados& d, TNotaNFe& nota) {
    TCabecalhoNFe& c = nota.Cabecalho();
    if (nota.Inserindo() || c.Devolucao()) return false;
    TConsulta e(d.Conexao, QStringLiteral("select PUXA_CFOP_PRODUTO from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(c.FKEMPRESA);
    e.Abrir();
    if (!e.Vazia() && Texto(e.Campo(0)) == QLatin1String("N")) return false;
    TConsulta q(d.Conexao, QStringLiteral("select first 1 D.CFOP, count(D.CODIGO), (select count(*) from CFOP C where "
                                          "C.CODIGO = cast(D.CFOP as integer)) from NFE_DETALHE D where D.FKNFE = :N and "
                                          "char_length(trim(coalesce(D.CFOP, ''))) = 4 group by 1 order by 2 desc"));
    q.Param("N").ComoInteiro(c.CODIGO);
    q.Abrir();
    if (q.Vazia()) return false;
    const QString cfop = Texto(q.Campo(0));
    if (cfop.toInt() == c.CFOP) return false;
    if (q.Campo(2).ComoInteiro() == 0) {
        LogAviso(kNFe, QStringLiteral("natureza nao acompanhou os itens"),
                 QStringLiteral("nota %1: o CFOP \"%2\" dos itens nao existe na tabela CFOP; o cabecalho ficou no %3")
                     .arg(c.NUMERO)
                     .arg(cfop)
                     .arg(c.CFOP));
        return false;
    }
    c.CFOP = cfop.toInt();
    nota.GravarCabecalho();
    return true;
}

TExclusaoNotaAberta ExcluirNotaAbertaDevolvendoEstoque(TDados& d, TdmNFe& dm, int codigo, int* devolvidos) {
    const TNotaAberta n = LerNotaAberta(d.Conexao, codigo);
    TDMEstoque estoque(d);
    // Read before the deletion: the note's stock record goes with its row.
    const TItensEstornoNFe itens = estoque.ItensNFeParaEstorno(codigo);
    // The stock goes back in the write that deletes (or voids) the note: a
    // failure of either leaves the note, its record and the stock as they were.
    const TExclusaoNotaAberta r = dm.ExcluirNotaAberta(codigo, n.empresa, n.serie, n.numero, n.emissao,
                                                       [&] { estoque.EstornarItensNFe(itens, n.movimento, n.venda); });
    if (r == enMantidaAberta) return r;
    if (devolvidos) *devolvidos = int(itens.size());
    return r;
}
