#include "core/data/ConsultasDados.h"

#include "core/data/Dados.h"
#include "core/data/FotoPessoa.h"
#include "core/data/ComandosDaAbertura.h"
#include "core/data/Segredos.h"
#include "core/data/RegrasRegistros.h"
#include "core/data/TerminalDados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
// The opening's first shared queries read the company and the settings.
const TComandoDaAbertura kEmpresa{TMomentoDaAbertura::AntesDoLogin,
    "select e.*, c.CODUF as VIRTUAL_ID_UF, c.UF as VIRTUAL_UF from EMPRESA e "
    "left join CIDADE c on c.CODIGO = e.ID_CIDADE /*where*/ /*ordem*/"};
const TComandoDaAbertura kParametro{TMomentoDaAbertura::AntesDoLogin, "select * from CONFIG"};
// The system's e-mail account is read before the login.
const TComandoDaAbertura kSmtp{TMomentoDaAbertura::AntesDoLogin,
    "select EMAILHOST, EMAILPORTA, EMAILUSER, EMAILSENHA, EMAILSSL, EMAILTLS "
    "from VENDAS_PARAMETROS where EMPRESA = :E"};
constexpr unsigned CP = 1;  // commit after post
constexpr unsigned CE = 2;  // commit after delete
constexpr unsigned CA = 4;  // commit before delete
constexpr auto L = TLeituraConsulta::SoLeitura;
constexpr auto P = TLeituraConsulta::Padrao;

TDefinicaoConsulta D(const char* nome, const QString& sql, TLeituraConsulta leitura = P, const char* tabela = "",
                     const char* chave = "", const char* codigo = "", unsigned regras = 0) {
    TDefinicaoConsulta d;
    d.nome = QLatin1String(nome);
    d.sql = sql;
    d.leitura = leitura;
    d.tabela = QLatin1String(tabela);
    if (*chave) d.chave = QString::fromLatin1(chave).split(',');
    d.codigoNaInsercao = QLatin1String(codigo);
    d.commitAposPostar = regras & CP;
    d.commitAposExcluir = regras & CE;
    d.commitAntesDeExcluir = regras & CA;
    return d;
}

TDefinicaoConsulta Trabalho(const char* nome) { return D(nome, ""); }

std::vector<TDefinicaoConsulta> Montar() {
    return {
        // Work queries: each routine sets its own statement.
        Trabalho("qryConsulta"), Trabalho("qryExecute"), Trabalho("qryUpdate"), Trabalho("qryAtualiza"),
        Trabalho("qryRegistro"), Trabalho("qryNumeroBoleto"), Trabalho("qryNumerador"),

        // People, users and registers.
        D("qryPessoas", "select * from PESSOA where EMPRESA = :ID /*where*/", L, "PESSOA", "CODIGO", "CODIGO", CP),
        D("qryFornecedor", "select CODIGO, RAZAO, UF, CNPJ from PESSOA where FORN = 'S' order by RAZAO"),
        D("qryClientes",
          "select CODIGO, RAZAO, CNPJ, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, UF, CEP, FONE1, CELULAR1, "
          "TABELA_PRECO_PESSOA from PESSOA where RAZAO like :RAZAO and CLI = 'S' order by RAZAO"),
        D("qryCobranca", "select * from PESSOA_COBRANCA where FKCLIENTE = :CLIENTE"),
        D("qryEntrega", "select * from PESSOA_ENTREGA where FKCLIENTE = :CLIENTE"),
        D("qryCC", "select * from PESSOA_CONTA where FKEMPRESA = :EMPRESA /*where*/", P, "PESSOA_CONTA", "CODIGO", "CODIGO"),
        D("qryFichaCliente",
          "select pc.*, p.RAZAO from PESSOA_CONTA pc left join PESSOA p on p.CODIGO = pc.FKPESSOA /*where*/", L,
          "PESSOA_CONTA", "CODIGO", "", CP | CE),
        D("qryVendedor", "select * from VENDEDORES where EMPRESA = :ID /*where*/", P, "VENDEDORES", "CODIGO", "", CP),
        D("qryVdd", "select * from VENDEDORES order by NOME"),
        D("qryTransp", "select * from TRANSPORTADORA where EMPRESA = :ID /*where*/", P, "TRANSPORTADORA", "CODIGO",
          "CODIGO", CP),
        D("qryMotorista", "select * from TRANSPORTADORA_MOTORISTA where FK_TRANSPORTADORA = :CODIGO order by NOME", P,
          "TRANSPORTADORA_MOTORISTA", "CODIGO", "CODIGO", CP | CE),
        D("qryEntregador", "select * from ENTREGADOR /*where*/", P, "ENTREGADOR", "CODIGO", "", CP),
        D("qryUsuarios", "select * from USUARIOS order by LOGIN", P, "USUARIOS", "CODIGO"),
        D("qryPesqUsuario", "select CODIGO, LOGIN from USUARIOS order by CODIGO"),
        D("Qrycontador", "select * from CONTADOR order by NOME"),
        D("qrySped_contador", "select * from CONTADOR /*where*/"),
        D("qryRespTecnico", "select * from RESPONSAVEL_TECNICO", P, "RESPONSAVEL_TECNICO", "CODIGO"),

        // Company, settings, terminals, screens and messages.
        D("qryEmpresa", kEmpresa.Texto(), P, "EMPRESA", "CODIGO"),
        D("qryPesqEmp", "select CODIGO, FANTASIA from EMPRESA order by FANTASIA"),
        D("qryParametro", kParametro.Texto(), P, "CONFIG", "VERSAO", "", CP | CE),
        D("qryConfig", "select * from VENDAS_PARAMETROS where EMPRESA = :ID", P, "VENDAS_PARAMETROS", "EMPRESA", "", CA),
        D("qryTerminal", "select * from VENDAS_TERMINAIS where NOME = :NOME", P, "VENDAS_TERMINAIS", "NOME"),
        D("qryVersao", "select * from VENDAS_TERMINAIS where NOME = :VT", P, "VENDAS_TERMINAIS", "NOME", "", CP | CE),
        D("qryTelas", "select * from TELAS /*where*/", P, "TELAS", "CODIGO", "", CP | CE),
        D("qryPermissoes",
          "select p.*, t.NOME, t.PAI from PEMISSOES p join TELAS t on t.CODIGO = p.FKTELA "
          "where p.FKUSUARIO = :FK order by t.NOME",
          P, "PEMISSOES", "FKUSUARIO,FKTELA", "", CP | CE),
        D("qryPermissoesBotao",
          "select p.VISUALIZAR, p.EDITAR, p.INCLUIR, p.EXCLUIR from PEMISSOES p join TELAS t on t.CODIGO = p.FKTELA "
          "where t.GRUPO = :GRUPO and p.FKUSUARIO = :USUARIO"),
        D("qryIdiomas", "select * from IDIOMAS order by DESCRICAO", P, "IDIOMAS", "CODIGO", "", CP),
        D("qryTradutor", "select * from TRADUTOR where TELA = :TELA and CODIGO_IDIOMA = :CODIGO"),
        D("qryGpt_gestor", "select * from GESTOR_GPT"),
        D("qryMensagemZap", "select * from MENSAGEM_ZAP where CODIGO = -1", P, "MENSAGEM_ZAP", "CODIGO"),
        D("qrylog_master", "select * from LOG_MASTER"),
        D("qrylog_detalhe", "select * from LOG_DETALHE"),

        // Finance.
        D("qryContas",
          "select c.*, u.LOGIN as VIRTUAL_USUARIO from CONTAS c left join USUARIOS u on u.CODIGO = c.ID_USUARIO "
          "where c.DESCRICAO like :DESCRI",
          P, "CONTAS", "CODIGO"),
        D("qryPlano", "select * from PLANO where DESCRICAO like :DESCRI and FKEMPRESA = :ID", P, "PLANO", "CODIGO", "", CP),
        D("qryCaixa",
          "select c.*, p.DESCRICAO as VIRTUAL_PLANO, ct.DESCRICAO as VIRTUAL_CONTA, ct2.DESCRICAO as VIRTUAL_CONTA2, "
          "e.FANTASIA as VIRTUAL_EMPRESA from CAIXA c left join PLANO p on p.CODIGO = c.FKPLANO "
          "left join CONTAS ct on ct.CODIGO = c.FKCONTA left join CONTAS ct2 on ct2.CODIGO = c.FK_CONTA1 "
          "left join EMPRESA e on e.CODIGO = c.EMPRESA "
          "where c.EMPRESA = :ID and c.EMISSAO between :DATA1 and :DATA2 /*where*/",
          P, "CAIXA", "CODIGO", "CODIGO"),
        D("qryTransf", "select * from CAIXA where CODIGO < -1", P, "CAIXA", "CODIGO"),
        D("qryCR",
          "select r.*, p.RAZAO, v.NOME as VENDEDOR from CRECEBER r left join PESSOA p on p.CODIGO = r.FKCLIENTE "
          "left join VENDEDORES v on v.CODIGO = r.ID_VENDEDOR where r.FKEMPRESA = :ID /*where*/ /*ordem*/",
          L, "CRECEBER", "CODIGO", "", CP),
        D("qryCRRecebimento",
          "select r.*, f.DESCRICAO as FORMA_PGTO from CRRECEBIMENTO r "
          "left join FORMA_PAGAMENTO f on f.CODIGO = r.FK_FORMA_PGTO where r.FKRECEBER = :CODIGO order by 1",
          P, "CRRECEBIMENTO", "CODIGO"),
        D("qrySomaRec",
          "select sum(JUROS) as JUROS, sum(DESCONTO) as DESCONTO, sum(VALOR_PARCELA) as VALOR_PARCELA, "
          "sum(VALOR_RECEBIDO) as VALOR_RECEBIDO from CRRECEBIMENTO where FKRECEBER = :ID"),
        D("qryCP",
          "select c.*, p.RAZAO from CPAGAR c left join PESSOA p on p.CODIGO = c.FKFORNECE "
          "where c.DOC like :DOC and c.DATA between :DATA1 and :DATA2 and c.FKEMPRESA = :ID /*where*/ /*ordem*/",
          L, "CPAGAR", "CODIGO", "", CP),
        D("qryCPPagamento",
          "select c.*, f.DESCRICAO as FORMA_PGTO from CPPAGAMENTO c "
          "left join FORMA_PAGAMENTO f on f.CODIGO = c.FK_FORMA_PGTO where c.FKPAGAR = :CODIGO order by 1",
          P, "CPPAGAMENTO", "CODIGO"),
        D("qrySomaPaga",
          "select sum(JUROS) as JUROS, sum(DESCONTO) as DESCONTO, sum(VALOR_PARCELA) as VALOR_PARCELA, "
          "sum(VALOR_RECEBIDO) as VALOR_RECEBIDO from CPPAGAMENTO where FKPAGAR = :ID"),
        D("qryFPG", "select * from FORMA_PAGAMENTO where DESCRICAO like :DESCRI", P, "FORMA_PAGAMENTO", "CODIGO", "", CP),
        D("qryResumoCaixa",
          "select f.ID_FORMA, fp.DESCRICAO, fp.TIPO, sum(f.VALOR) as VALOR from VENDAS_FPG f "
          "join VENDAS_MASTER v on v.CODIGO = f.VENDAS_MASTER left join FORMA_PAGAMENTO fp on fp.CODIGO = f.ID_FORMA "
          "where v.DATA_EMISSAO = current_date and v.FK_CAIXA = :CAIXA and v.FK_USUARIO = :USUARIO "
          "and v.FKEMPRESA = :ID group by 1, 2, 3"),
        D("qryCartao", "select * from CARTAO where FK_VENDA = :ID"),
        D("Qryoperadora", "select * from OPERADORAS order by NOME"),
        D("qrybandeira", "select * from BANDEIRA"),
        D("qryBoletoGerenciador", "select * from BOLETO_GERENCIADOR where CODIGO = :CODIGO"),
        D("qryBoletoParam", "select * from BOLETO_PARAMETROS where FK_EMPRESA = :EMP"),
        D("QRygiftcard", "select * from GIFTCARD order by DATA"),

        // Products and stock.
        D("qryProd",
          "select p.*, p.QTD_ATUAL * p.PR_CUSTO as TOTAL_COMPRA, p.QTD_ATUAL * p.PR_VENDA as TOTAL_VENDA, "
          "g.DESCRICAO as GRUPO_SL, f.RAZAO as FORNECEDOR_SL from PRODUTO p left join GRUPO g on g.CODIGO = p.GRUPO "
          "left join PESSOA f on f.CODIGO = p.ULTFORN where p.EMPRESA = :ID order by p.DESCRICAO",
          P, "PRODUTO", "CODIGO"),
        D("qryPesqProd",
          "select p.*, p.QTD_ATUAL * p.PR_CUSTO as TOTAL_COMPRA, p.QTD_ATUAL * p.PR_VENDA as TOTAL_VENDA, "
          "g.DESCRICAO as GRUPO_SL, f.RAZAO as FORNECEDOR_SL from PRODUTO p left join GRUPO g on g.CODIGO = p.GRUPO "
          "left join PESSOA f on f.CODIGO = p.ULTFORN order by p.DESCRICAO"),
        D("qryPesqProduto", "select CODIGO, CODBARRA, DESCRICAO, PR_VENDA from PRODUTO order by DESCRICAO"),
        D("qryProdutos",
          "select p.EXCLUIR, p.ALT_SALDO, p.ROTINA, p.TIPO_RESTAURANTE, p.IMPRIME_TICKET, p.CHATBOOT, p.CODIGO, "
          "p.CODBARRA, p.REFERENCIA, p.DESCRICAO, p.COR, p.MEDIDAS, p.DT_CADASTRO, p.PR_VENDA, p.QTD_ATUAL, "
          "p.ORDEM_TOUCH, p.QTD_FISCAL, p.PR_CUSTO, p.MARGEM, p.APLICACAO, p.ATIVO, p.EMPRESA, p.GRUPO, p.FK_MARCA, "
          "p.QTD_ATACADO, p.FIM_PROMOCAO, p.LOCALIZACAO, p.ANTATU, p.CUSTO_MEDIO, p.DT_ULT_COMP, p.COMPLEMENTO, "
          "p.PR_CUSTO_ANTERIOR, p.ULTFORN, g.DESCRICAO as GRUPO_SL, m.DESCRICAO as MARCA_SL from PRODUTO p "
          "left join GRUPO g on g.CODIGO = p.GRUPO left join MARCA m on m.CODIGO = p.FK_MARCA "
          "where p.EMPRESA = :ID /*where*/",
          P, "PRODUTO", "CODIGO"),
        D("qryUpdateProd", "select * from PRODUTO where CODIGO = :ID", P, "PRODUTO", "CODIGO"),
        D("qryAjustaPreco", "select * from PRODUTO where CODIGO = :COD", P, "PRODUTO", "CODIGO"),
        D("qryGrupo", "select * from GRUPO /*where*/ order by DESCRICAO", P, "GRUPO", "EMPRESA,CODIGO", "CODIGO", CP),
        D("qrySabores", "select * from SABORES /*where*/", P, "SABORES", "CODIGO", "CODIGO", CP),
        D("qryUnidade", "select * from UNIDADE /*where*/", P, "UNIDADE", "CODIGO"),
        D("qryMarca", "select * from MARCA /*where*/", P, "MARCA", "CODIGO"),
        D("qryPrincipio", "select * from PRINCIPIO_ATIVO /*where*/", P, "PRINCIPIO_ATIVO", "CODIGO"),
        D("qryTipoTecido", "select * from TIPO_TECIDO /*where*/", P, "TIPO_TECIDO", "CODIGO"),
        D("qryTabPreco", "select * from TABELA_PRECO /*where*/", P, "TABELA_PRECO", "CODIGO"),
        D("qrypromocao", "select * from PROMOCAO where FKEMPRESA = :CODEMP", P, "PROMOCAO", "CODIGO"),
        D("qryAcerta", "select * from ACERTA_ESTOQUE where CODIGO = -1", P, "ACERTA_ESTOQUE", "CODIGO"),
        D("Qryconverte_medida",
          "select c.*, p.CODIGO as CODIGO_PRODUTO, p.DESCRICAO, p.UNIDADE from PRODUTO p "
          "left join CONV_MEDIDA c on c.FKPRODUTO = p.CODIGO order by c.FKPRODUTO"),
        D("Qrytam_especial", "select * from TAM_ESPECIAL"),
        D("Qryvasilhame", "select * from VASILHAME"),
        D("QRYVasilha_master", "select * from VASILHA_MASTER"),
        D("qryvasilha_detalhe", "select * from VASILHA_DETALHE"),
        D("qrysorteio_promo", "select * from SORTEIO_PROMO"),
        D("FDQuery1", "select * from SORTEIO_PROMO"),

        // Sales and orders.
        D("qryPV",
          "select v.*, p.RAZAO, vd.NOME as VENDEDOR, ct.DESCRICAO as CONTA from VENDAS_MASTER v "
          "left join PESSOA p on p.CODIGO = v.ID_CLIENTE left join VENDEDORES vd on vd.CODIGO = v.FK_VENDEDOR "
          "left join CONTAS ct on ct.CODIGO = v.FK_CAIXA /*where*/"),
        D("qryPV_Itens",
          "select d.*, p.DESCRICAO, p.UNIDADE as UNIDADE_PRODUTO, "
          "p.DESCRICAO || coalesce(' - ' || g.TAMANHO || ' ' || g.COR, ' - ' || p.MEDIDAS, '') as DESCRICAO_SL "
          "from VENDAS_DETALHE d left join PRODUTO p on p.CODIGO = d.ID_PRODUTO "
          "left join PRODUTO_GRADE g on g.CODIGO = d.FK_GRADE where d.FKVENDA = :CODIGO",
          P, "VENDAS_DETALHE", "CODIGO"),
        D("qryOrcamento",
          "select o.*, v.NOME as VENDEDOR, t.NOME as TRANSPORTADOR, p.IE, p.EMAIL1, "
          "coalesce(o.ENDERECO, '') || ', ' || coalesce(o.NUMERO, '') || ', ' || coalesce(o.BAIRRO, '') || ', ' || "
          "coalesce(o.CIDADE, '') || '-' || coalesce(o.UF, '') || "
          "case when coalesce(o.CEP, '') <> '' then ' CEP:' || o.CEP else '' end as ENDERECOCOMPLETO "
          "from ORCAMENTO o left join VENDEDORES v on v.CODIGO = o.FKVENDEDOR "
          "left join TRANSPORTADORA t on t.CODIGO = o.FK_TRANSP left join PESSOA p on p.CODIGO = o.FK_CLIENTE "
          "where o.FKEMPRESA = :CODIGO /*where*/ /*ordem*/",
          L, "ORCAMENTO", "CODIGO"),
        D("qryItensO",
          "select i.*, p.DESCRICAO as DESCRICAO_PRODUTO, p.PR_VENDA, p.UNIDADE, p.LOCALIZACAO, p.REFERENCIA, "
          "g.DESCRICAO as GRADE from ORCAMENTO_ITEM i left join PRODUTO p on p.CODIGO = i.FK_PRODUTO "
          "left join PRODUTO_GRADE g on g.CODIGO = i.FK_GRADE where i.FK_ORCAMENTO = :CODIGO order by i.ITEM",
          P, "ORCAMENTO_ITEM", "CODIGO"),
        D("qryMesas", "select * from MESAS order by CODIGO", P, "MESAS", "CODIGO"),
        D("Qrycotacao", "select * from COTACAO_MASTER where FKEMPRESA = :ID"),
        D("cdspedido", "select * from PEDIDO_WEB where CODIGO = :CODIGO", P, "PEDIDO_WEB", "CODIGO"),
        D("cdsitens", "select * from PEDIDO_WEB_ITEM where FK_PEDIDO = :CODIGO order by ITEM", P, "PEDIDO_WEB_ITEM",
          "CODIGO"),
        D("qryagenda", "select * from AGENDA"),
        D("Qryhorario", "select * from HORARIO"),

        // Fiscal.
        D("qryNFCE_M", "select * from NFCE_MASTER where FK_VENDA = :ID", P, "NFCE_MASTER", "CODIGO", "CODIGO", CP | CE),
        D("QRYNFCE_D",
          "select d.*, p.DESCRICAO as DESCRICAO_PRODUTO from NFCE_DETALHE d left join PRODUTO p on p.CODIGO = d.ID_PRODUTO "
          "where d.FKVENDA = :NFE",
          P, "NFCE_DETALHE", "CODIGO", "CODIGO"),
        D("qryNFCe_OFF", "select NUMERO from NFCE_MASTER where SITUACAO = 'O' and DATA_EMISSAO < current_date"),
        D("qryCFOP", "select * from CFOP order by DESCRICAO"),
        D("qryCSOSN", "select * from CSOSN"),
        D("qryDesoneracao", "select * from MOTIVO_DESONERACAO"),
        D("qryLCP", "select * from NFSE_LCP order by DESCRICAO"),
        D("qryIBS",
          "select distinct CCLASSTRIB, CST_IBSCBS, DESCR_CST_IBSCBS, NOME_CCLASSTRIB from CCLASSTRIB_OFICIAL"),
        D("qryBuscaIcms", "select * from TABELA_ICMS where ORIGEM = :ORIGEM"),
        D("qryCidade", "select * from CIDADE order by DESCRICAO"),
        D("qryPaises", "select * from PAISES order by NOME"),
        D("qryContar", "select count(*) from TB_ESTADO"),
        D("qrySped", "select * from SPED /*where*/"),
        D("qrySped_C100", "select * from SPED_C100 /*where*/"),
        D("qrySped_C170", "select * from SPED_C170 /*where*/"),
        D("qrySped_C190", "select * from SPED_C190 /*where*/"),
        D("qrySped_H005", "select * from SPED_H005 /*where*/"),
        D("qrySped_H010", "select * from SPED_H010 /*where*/"),
        D("qrySped_Unidade", "select * from SPED_UNIDADE /*where*/"),
        D("qrySped_Participante", "select * from SPED_PARTICIPANTE /*where*/"),
        D("qrySped_Produto", "select * from SPED_PRODUTO /*where*/"),
        D("qrySped_Config", "select * from SPED_CONFIG where FK_EMPRESA = :EMP", P, "SPED_CONFIG", "FK_EMPRESA"),

        // Purchases and transport.
        D("qryCompra",
          "select c.*, p.RAZAO, p.UF from COMPRA c left join PESSOA p on p.CODIGO = c.FORNECEDOR where c.EMPRESA = :ID",
          L, "COMPRA", "ID"),
        D("qryXmlMaster",
          "select m.*, p.CNPJ, p.UF, p.RAZAO from XML_MASTER m left join PESSOA p on p.CODIGO = m.ID_FORNECEDOR "
          "where m.EMPRESA = :ID and m.FK_USUARIO = :USU",
          P, "XML_MASTER", "CODIGO", "", CP | CE),
        D("QryXmlDetail", "select * from XML_DETAIL where FK_XML_MASTER = :MASTER and FKEMPRESA = :ID order by CODIGO", P,
          "XML_DETAIL", "CODIGO", "CODIGO", CP | CE),
        D("qryXMLProduto",
          "select * from XMLPRODUTO where ID_FORNECEDOR = :COD and ID_PRODUTO_FORN = :PROD and FKEMPRESA = :ID", P,
          "XMLPRODUTO", "ID_FORNECEDOR,ID_PRODUTO_FORN", "", CP | CE),
        D("qryVeiculos_cavalo",
          "select v.*, c.DESCRICAO as CARROCERIA_SL, t.DESCRICAO as TIPO_SL from VEICULOS_CAVALO v "
          "left join VEICULO_CARROCERIA c on c.CODIGO = v.CARROCERIA left join VEICULO_TIPO t on t.CODIGO = v.TIPO "
          "/*where*/",
          P, "VEICULOS_CAVALO", "PLACA"),
        D("qryVeiculos_Reboque",
          "select r.*, c.DESCRICAO as CARROCERIA_SL from VEICULOS_REBOQUE r "
          "left join VEICULO_CARROCERIA c on c.CODIGO = r.CARROCERIA where r.PLACA_CAVALO like :PLACA",
          P, "VEICULOS_REBOQUE", "CODIGO"),
        D("qryVeiculo_tipo", "select * from VEICULO_TIPO"),
        D("qryVeiculo_Carroceria", "select * from VEICULO_CARROCERIA order by DESCRICAO"),
    };
}
}

const std::vector<TDefinicaoConsulta>& DefinicoesDasConsultas() {
    static const std::vector<TDefinicaoConsulta> definicoes = Montar();
    return definicoes;
}

namespace {
std::map<QString, std::unique_ptr<TConsultaCompartilhada>> CriarConsultas(TDados& dados) {
    std::map<QString, std::unique_ptr<TConsultaCompartilhada>> r;
    for (const TDefinicaoConsulta& def : DefinicoesDasConsultas()) {
        TTransacao* leitura = def.leitura == TLeituraConsulta::SoLeitura ? &dados.TransacaoLeitura : nullptr;
        r[def.nome.toUpper()] = std::make_unique<TConsultaCompartilhada>(dados.Conexao, dados.Transacao, leitura, def);
    }
    return r;
}

TSegredos SegredosDaInstalacao(TDados& dados) {
    TSegredos s;
    TDados* d = &dados;
    s.Proteger = [d](const QString& texto) { return ProtegerSegredoNoBanco(d->Conexao, texto); };
    s.Ler = [](const QString& valor, const QString& campo) { return LerSegredo(valor, campo); };
    return s;
}

// The company's SMTP account from its sales parameters; an unreadable password
// is left empty and logged.
TConsultasDados::TConfigSMTP LerSmtpDosParametros(TDados& dados, const TSegredos& segredos) {
    TConsultasDados::TConfigSMTP smtp;
    TConsulta q(dados.Conexao, kSmtp.Texto());
    q.Param(QStringLiteral("E")) = dados.idEmpresa;
    q.Abrir();
    if (q.Vazia()) return smtp;
    const auto texto = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    smtp.host = texto(0);
    smtp.porta = texto(1).toInt();
    smtp.usuario = texto(2).toLower();
    try {
        smtp.senha = segredos.Ler(q.Campo(3).ComoTexto(), QStringLiteral("EMAILSENHA"));
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Configuracao"), QStringLiteral("senha do e-mail ilegivel"),
                QStringLiteral("VENDAS_PARAMETROS.EMAILSENHA: ") + MensagemDaExcecao(e));
    }
    const bool ssl = texto(4) == QLatin1String("S");
    const bool tls = texto(5) == QLatin1String("S");
    // With both set the port decides: 465 is implicit SSL, any other STARTTLS.
    if (ssl && tls)
        smtp.seguranca = texto(1) == QLatin1String("465") ? QStringLiteral("SSL") : QStringLiteral("TLS");
    else
        smtp.seguranca = ssl ? QStringLiteral("SSL") : tls ? QStringLiteral("TLS") : QString();
    return smtp;
}

void NormalizarFotoDaLinha(TConsultaCompartilhada& q) {
    const TCampo foto = q.Campo(QStringLiteral("FOTO"));
    if (foto.EhNulo()) return;
    QByteArray bytes = foto.ComoBytes();
    if (NormalizarFoto(bytes)) q.Definir(QStringLiteral("FOTO"), bytes);
}
}

TConsultasDados::TConsultasDados(TDados& dados)
    : m_dados(dados),
      m_consultas(CriarConsultas(dados)),
      Segredos(SegredosDaInstalacao(dados)),
      qryParametro(Q(QStringLiteral("qryParametro"))),
      qryEmpresa(Q(QStringLiteral("qryEmpresa"))),
      qryConfig(Q(QStringLiteral("qryConfig"))),
      qryTerminal(Q(QStringLiteral("qryTerminal"))),
      qryVersao(Q(QStringLiteral("qryVersao"))),
      qryTelas(Q(QStringLiteral("qryTelas"))),
      qryPermissoes(Q(QStringLiteral("qryPermissoes"))),
      qryPermissoesBotao(Q(QStringLiteral("qryPermissoesBotao"))),
      qryUsuarios(Q(QStringLiteral("qryUsuarios"))),
      qrySped_Config(Q(QStringLiteral("qrySped_Config"))),
      qryRespTecnico(Q(QStringLiteral("qryRespTecnico"))),
      qryConsulta(Q(QStringLiteral("qryConsulta"))),
      qryExecute(Q(QStringLiteral("qryExecute"))),
      qryUpdate(Q(QStringLiteral("qryUpdate"))) {
    TDados* d = &dados;
    // The data module's record numbering, unfiltered, and its NFC-e counter.
    Numerador = [d](const QString& tabela, const QString& campo) -> qint64 {
        return d->Numerador(tabela, campo, QStringLiteral("N"));
    };
    CodigoNFCe = [d](const QString& tabela) { return d->CodigoNFCe(tabela); };
    // Every query numbers through the module's numbering as it is at the time of
    // the post; the NFC-e rows through the NFC-e counter.
    for (auto& [nome, q] : m_consultas) {
        if (nome == QLatin1String("QRYNFCE_M") || nome == QLatin1String("QRYNFCE_D"))
            q->Numerador = [this](const QString& tabela, const QString&) { return CodigoNFCe(tabela); };
        else
            q->Numerador = [this](const QString& tabela, const QString& campo) { return Numerador(tabela, campo); };
    }
    NormalizarFotoDaPessoa = NormalizarFotoDaLinha;
    LerConfigSMTP = [this](TDados& dd) { return LerSmtpDosParametros(dd, Segredos); };
    InstalarRegrasDasConsultas(*this);
}

TConsultaCompartilhada& TConsultasDados::Q(const QString& nome) {
    const auto it = m_consultas.find(nome.toUpper());
    if (it == m_consultas.end()) throw Excecao(QStringLiteral("Consulta %1 nao existe no modulo de dados").arg(nome));
    return *it->second;
}

bool TConsultasDados::Existe(const QString& nome) const { return m_consultas.count(nome.toUpper()) > 0; }

QStringList TConsultasDados::Nomes() const {
    QStringList r;
    for (const TDefinicaoConsulta& def : DefinicoesDasConsultas()) r << def.nome;
    return r;
}

TConsultasDados& ConsultasDe(TDados& dados) {
    if (!dados.Consultas) dados.Consultas = std::make_shared<TConsultasDados>(dados);
    return *dados.Consultas;
}

void CarregarEmailDoSistema(TDados& dados) {
    TConsultasDados& c = ConsultasDe(dados);
    c.Email.Limpar();
    if (!c.LerConfigSMTP) return;
    const TConsultasDados::TConfigSMTP smtp = c.LerConfigSMTP(dados);
    c.Email.usuario = smtp.usuario;
    c.Email.Senha = smtp.senha;
    c.Email.servidor = smtp.host;
    c.Email.porta = smtp.porta;
    c.Email.SSL = smtp.seguranca == QLatin1String("SSL");
    c.Email.TLS = smtp.seguranca == QLatin1String("TLS");
}

void InstalarConsultasCompartilhadas(TDados& dados) {
    ConsultasDe(dados);
    TGanchosDados& g = dados.Ganchos;
    g.AbrirConsultasIniciais = [](TDados& d) {
        TConsultasDados& c = ConsultasDe(d);
        c.qryEmpresa.Abrir();
        c.qryParametro.Abrir();
    };
    g.AplicaNomeDoSistema = [](TDados& d) { AplicaNomeDoSistema(d); };
    g.CarregarEmailDoSistema = [](TDados& d) { CarregarEmailDoSistema(d); };
    g.VersaoDoPrograma = [] { return GetBuildInfo(QString()); };
    g.IpLocal = [] { return GetLocalIP(); };
    g.EnderecoMac = [] { return GetMacAddress(); };
}
