#include "fiscal/nfe/PagamentoNFe.h"

#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "fiscal/nfe/CartaoNFCe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/UnidadeDeEscrita.h"

#include <set>

namespace {
QString Texto(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }

void Conferir(const TPagamentoNFe& p) {
    if (p.TPPAG < 0 || p.TPPAG >= kMeiosPagamentoNFe.size())
        throw Excecao(QStringLiteral("Meio de pagamento: escolha uma das opções da lista."));
    if (p.TPINTEGRA != 1 && p.TPINTEGRA != 2)
        throw Excecao(QStringLiteral("Tipo de integração: escolha uma das opções da lista."));
    if (p.TPBANDEIRA < -1 || p.TPBANDEIRA >= kBandeirasNFe.size())
        throw Excecao(QStringLiteral("Bandeira do cartão: escolha uma das opções da lista."));
    const QString credenciadora = ApenasDigitos(p.CNPJ_CARTAO);
    if (!p.CNPJ_CARTAO.trimmed().isEmpty() && !CnpjValido(credenciadora))
        throw Excecao(QStringLiteral("O CNPJ da credenciadora não é válido."));
    if (p.NUMERO_AUTORIZACAO.trimmed().size() > 50)
        throw Excecao(QStringLiteral("A autorização (NSU) aceita no máximo 50 caracteres."));
    if (p.ID_TERM_PAG.trimmed().size() > 20)
        throw Excecao(QStringLiteral("O identificador do terminal aceita no máximo 20 caracteres."));
    if (p.CNPJ_PAG.trimmed().size() > 14) throw Excecao(QStringLiteral("O CNPJ do pagamento aceita no máximo 14 caracteres."));
}

void ParamTexto(TConsulta& q, const char* nome, const QString& v) {
    v.trimmed().isEmpty() ? q.Param(QLatin1String(nome)).Nulo() : q.Param(QLatin1String(nome)).ComoTexto(v.trimmed());
}
}  // namespace

const QStringList kMeiosPagamentoNFe{
    QStringLiteral("DINHEIRO"),          QStringLiteral("CHEQUE"),          QStringLiteral("CARTÃO CREDITO"),
    QStringLiteral("CARTÃO DEBITO"),     QStringLiteral("CREDITO LOJA"),    QStringLiteral("VALE ALIMENTAÇÃO"),
    QStringLiteral("VALE REFEIÇÃO"),     QStringLiteral("VALE PRESENTE"),   QStringLiteral("VALE COMBUSTÍVEL"),
    QStringLiteral("DUPLICATA MERCANTIL"), QStringLiteral("BOLETO BANCÁRIO"), QStringLiteral("DEPOSITO BANCÁRIO"),
    QStringLiteral("PIX"),               QStringLiteral("TRANSF. BANCÁRIO"), QStringLiteral("PROGRAMA FIDELIDADE"),
    QStringLiteral("SEM PAGAMENTO"),     QStringLiteral("REGIME ESPECIAL"), QStringLiteral("OUTRO")};

const QStringList kBandeirasNFe{QStringLiteral("Visa"),  QStringLiteral("Mastercard"),  QStringLiteral("American Express"),
                                QStringLiteral("Sorocred"), QStringLiteral("Diners Club"), QStringLiteral("Elo"),
                                QStringLiteral("Hipercard"), QStringLiteral("Aura"),     QStringLiteral("Cabal"),
                                QStringLiteral("Outros")};

TPagamentoNFe LerPagamentoNFe(TConexao& c, int nota) {
    TConsulta q(c, QStringLiteral("select TPPAG, TPINTEGRA, TPBANDEIRA, CNPJ_CARTAO, NUMERO_AUTORIZACAO, ID_TERM_PAG, CNPJ_PAG "
                                  "from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    TPagamentoNFe p;
    if (q.Vazia()) return p;
    p.TPPAG = q.Campo(0).ComoInteiro();
    p.TPINTEGRA = q.Campo(1).EhNulo() ? 2 : q.Campo(1).ComoInteiro();
    p.TPBANDEIRA = q.Campo(2).EhNulo() ? -1 : q.Campo(2).ComoInteiro();
    p.CNPJ_CARTAO = Texto(q.Campo(3));
    p.NUMERO_AUTORIZACAO = Texto(q.Campo(4));
    p.ID_TERM_PAG = Texto(q.Campo(5));
    p.CNPJ_PAG = Texto(q.Campo(6));
    return p;
}

void GravarPagamentoNFe(TDados& d, int nota, const TPagamentoNFe& p) {
    Conferir(p);
    TUnidadeDeEscrita unidade(d.Transacao);
    TConsulta q(d.Conexao, QStringLiteral("update NFE_MASTER set TPPAG = :TP, TPINTEGRA = :TI, TPBANDEIRA = :TB, CNPJ_CARTAO = :CC, "
                                          "NUMERO_AUTORIZACAO = :NA, ID_TERM_PAG = :IT, CNPJ_PAG = :CP where CODIGO = :C"));
    q.Param("TP").ComoInteiro(p.TPPAG);
    q.Param("TI").ComoInteiro(p.TPINTEGRA);
    p.TPBANDEIRA >= 0 ? q.Param("TB").ComoInteiro(p.TPBANDEIRA) : q.Param("TB").Nulo();
    ParamTexto(q, "CC", ApenasDigitos(p.CNPJ_CARTAO));
    ParamTexto(q, "NA", p.NUMERO_AUTORIZACAO);
    ParamTexto(q, "IT", p.ID_TERM_PAG);
    ParamTexto(q, "CP", p.CNPJ_PAG);
    q.Param("C").ComoInteiro(nota);
    q.Executar();
    unidade.Confirmar();
}

std::vector<TCredenciadoraNFe> CredenciadorasNFe() {
    std::vector<TCredenciadoraNFe> r;
    std::set<QString> vistos;
    for (const auto& [nome, cnpj] : CartaoNFCe::CredenciadorasConhecidas()) {
        const QString digitos = ApenasDigitos(QString::fromLatin1(cnpj));
        if (!vistos.insert(digitos).second) continue;
        r.push_back({QString::fromLatin1(nome).remove(QLatin1Char('*')).toUpper(), digitos});
    }
    return r;
}
