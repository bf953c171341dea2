#include "fiscal/transport/mdfe/ConsoleMDFe.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/ContingenciaMDFe.h"
#include "fiscal/transport/mdfe/DamdfeMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QRegularExpression>

std::unique_ptr<TConsulta> ListarMDFe(TConexao& c, const TFiltroConsoleMDFe& f) {
    const QString numero = f.numero.trimmed();
    QString onde = QStringLiteral("FK_EMPRESA = :E AND DATA BETWEEN :I AND :F AND SITUACAO = :S");
    const bool porNumero = !numero.isEmpty() && !numero.contains(QRegularExpression(QStringLiteral("[^0-9]")));
    if (porNumero) onde += QStringLiteral(" AND CAST(NUMERO_MDFE AS VARCHAR(12)) STARTING WITH :N");
    auto q = std::make_unique<TConsulta>(c, QStringLiteral("SELECT CODIGO, NUMERO_MDFE, SERIE, DATA, CHAVE, PROTOCOLO, PLACA, VALOR_CARGA, "
                                                           "SITUACAO FROM MDFE_MASTER WHERE %1 ORDER BY NUMERO_MDFE DESC, CODIGO").arg(onde));
    q->Param("E").ComoInteiro(f.empresa);
    q->Param("I").ComoData(f.inicio);
    q->Param("F").ComoData(f.fim);
    q->Param("S").ComoTexto(f.situacao);
    if (porNumero) q->Param("N").ComoTexto(numero);
    q->Abrir();
    return q;
}

TDesfechoCancelamentoMDFe CancelarMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& justificativa, int usuario) {
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.CHAVE, m.PROTOCOLO, m.XML, e.CNPJ from MDFE_MASTER m left join EMPRESA e on "
                                  "e.CODIGO = m.FK_EMPRESA where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O MDF-e %1 não foi encontrado.").arg(codigo));
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    const QString situacao = t(0).toUpper(), chave = t(1), xml = q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoTexto();
    QString protocolo = t(2);
    if (situacao != QLatin1String("T") && situacao != QLatin1String("A"))
        throw Excecao(QStringLiteral("Só um MDF-e ABERTO ou TRANSMITIDO pode ser cancelado."));
    if (situacao == QLatin1String("A") && chave.size() == 44 && !xml.trimmed().isEmpty()) {
        TResultadoEnvioDFe r;
        int cStat = 0;
        if (TContingenciaMDFe::ConsultarChave(comp, xml.toUtf8(), r, &cStat)) {
            protocolo = r.Protocolo;
            LogAviso(QStringLiteral("MDFe"), QStringLiteral("cancelar: o MDF-e aberto estava autorizado"), chave);
        } else if (cStat != 217) {
            // The authority did not say it does not know the key: nothing is decided on a guess.
            throw Excecao(QStringLiteral("Não foi possível confirmar na Sefaz que este MDF-e não foi autorizado (%1). Nada foi cancelado; "
                                         "tente de novo.").arg(cStat ? QString::number(cStat) : r.Erro.left(200)));
        } else {
            protocolo.clear();
        }
    }
    if (situacao == QLatin1String("T") || !protocolo.isEmpty())
        return TDmMDFe(c, comp, usuario).EnviarCancelamento(chave, protocolo, justificativa, t(4)) ? TDesfechoCancelamentoMDFe::PorEvento
                                                                                                  : TDesfechoCancelamentoMDFe::Recusado;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update MDFE_MASTER set SITUACAO = 'C' where CODIGO = :C and SITUACAO = 'A'"), &tr);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
    });
    LogInfo(QStringLiteral("MDFe"), QStringLiteral("MDF-e aberto cancelado localmente"), QStringLiteral("codigo %1").arg(codigo));
    return TDesfechoCancelamentoMDFe::Local;
}

QString ImprimirDAMDFE(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.XML, p.MDFE_PATH_MDFE from MDFE_MASTER m left join VENDAS_PARAMETROS p on "
                                  "p.EMPRESA = m.FK_EMPRESA where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return {};
    const QString s = q.Campo(0).ComoTexto().trimmed().toUpper();
    if ((s != QLatin1String("T") && s != QLatin1String("O")) || q.Campo(1).EhNulo()) return {};
    return GerarDAMDFe(q.Campo(1).ComoTexto().toUtf8(), q.Campo(2).EhNulo() ? QString() : q.Campo(2).ComoTexto().trimmed());
}

namespace {
struct TManifestoDoEvento {
    QString chave, cnpj;
};
TManifestoDoEvento Autorizado(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.CHAVE, e.CNPJ from MDFE_MASTER m left join EMPRESA e on e.CODIGO = m.FK_EMPRESA "
                                  "where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).ComoTexto().trimmed().toUpper() != QLatin1String("T"))
        throw Excecao(QStringLiteral("Os eventos são enviados só para um MDF-e TRANSMITIDO."));
    return {q.Campo(1).ComoTexto().trimmed(), q.Campo(2).EhNulo() ? QString() : q.Campo(2).ComoTexto()};
}
}  // namespace

void IncluirCondutorMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& nome, const QString& cpf, int usuario) {
    const TManifestoDoEvento m = Autorizado(c, codigo);
    TDmMDFe(c, comp, usuario).EnviarInclusaoCondutor(m.chave, m.cnpj, nome, cpf, ProximaSequenciaEventoMDFe(c, m.chave));
}

void EnviarPagamentoMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const TPedidoPagamentoMDFe& p, int usuario) {
    const QString titulo = p.Alteracao ? QStringLiteral("Alteração Pagto") : QStringLiteral("Pagto Operação");
    const TManifestoDoEvento m = Autorizado(c, codigo);
    TConsulta t(c, QStringLiteral("select TIPO from MDFE_MASTER where CODIGO = :C"));
    t.Param("C").ComoInteiro(codigo);
    t.Abrir();
    const QString tipo = t.Campo(0).ComoTexto().trimmed().toUpper();
    if (tipo != QLatin1String("TAC") && tipo != QLatin1String("ETC") && tipo != QLatin1String("CTC"))
        throw Excecao(titulo + QStringLiteral(" aplica-se apenas a TAC/ETC/CTC."));
    const QString nome = p.Nome.trimmed();
    if (nome.isEmpty() || nome.size() > 60) throw Excecao(QStringLiteral("Informe o nome do responsável (até 60 caracteres)."));
    const QString doc = QString(p.CpfCnpj).remove(QRegularExpression(QStringLiteral("[\\s().,/-]")));
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
    if ((doc.size() != 11 && doc.size() != 14) || !soDigitos.match(doc).hasMatch())
        throw Excecao(QStringLiteral("Informe o CPF (11 números) ou o CNPJ (14 números) do responsável."));
    if (p.Contrato < Decimal(0, 2) || p.ValorComponente < Decimal(0, 2))
        throw Excecao(QStringLiteral("Os valores do pagamento não podem ser negativos."));
    const int tpComp = TipoComponenteDoCodigo(p.Componente.trimmed().rightJustified(2, QLatin1Char('0')));
    if (tpComp < 0) throw Excecao(QStringLiteral("Informe um código de componente da tabela: 01, 02, 03, 04 ou 99."));
    if (p.Descricao.trimmed().size() > 60) throw Excecao(QStringLiteral("A descrição do componente tem no máximo 60 caracteres."));
    if (p.Pix.trimmed().isEmpty() && (p.Banco.trimmed().isEmpty() || p.Agencia.trimmed().isEmpty()))
        throw Excecao(QStringLiteral("Informe a chave PIX ou o banco e a agência do pagamento."));
    if (p.Pix.trimmed().size() > 60 || p.Banco.trimmed().size() > 5 || p.Agencia.trimmed().size() > 10)
        throw Excecao(QStringLiteral("Dados bancários longos demais: PIX até 60, banco até 5 e agência até 10 caracteres."));
    TMDFePagtoEvento e;
    e.xNome = nome;
    e.CPFCNPJ = doc;
    e.vContrato = p.Contrato.ParaDouble();
    e.indPag = p.IndPag == 1 ? 1 : 0;
    e.indAltoDesemp = !p.Alteracao && p.AltoDesempenho;
    e.comp = {{tpComp, p.ValorComponente.ParaDouble(), p.Descricao.trimmed()}};
    e.PIX = p.Pix.trimmed();
    e.codBanco = e.PIX.isEmpty() ? p.Banco.trimmed() : QString();
    e.codAgencia = e.PIX.isEmpty() ? p.Agencia.trimmed() : QString();
    TDmMDFe dm(c, comp, usuario);
    const int seq = ProximaSequenciaEventoMDFe(c, m.chave);
    if (p.Alteracao) dm.EnviarAlteracaoPagto(m.chave, m.cnpj, e, seq);
    else dm.EnviarPagtoOperacao(m.chave, m.cnpj, e, seq);
}

int IncluirDFeMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& chavesColadas, int usuario) {
    const TManifestoDoEvento m = Autorizado(c, codigo);
    const QStringList chaves = ChavesDoTexto(chavesColadas);
    TDmMDFe(c, comp, usuario).EnviarInclusaoDFe(m.chave, m.cnpj, chaves, 0, ProximaSequenciaEventoMDFe(c, m.chave));
    return int(chaves.size());
}
