/*
 * Binds the shared contingency rules to the NF-e, so that its callers name no document type and
 * cannot hand over the CT-e's or MDF-e's by mistake. The wrappers keep no state and pass each
 * result back as they get it. Those that take a connection also pick the NF-e row of TabelaDFe,
 * which decides the table and columns the contingency state is written to.
 */
#pragma once
// The NF-e's entry points to the shared contingency rules.
#include "fiscal/rules/ContingenciaDFe.h"

inline TFormaEmissao SVCDaUFNFe(const QString& uf) { return SVCDaUF(TDocumentoFiscal::dfNFe, uf); }
// A key carries its own emission type and the tpEmis numbering is common to the three documents,
// so this wrapper and the next bind no document.
inline TFormaEmissao TipoEmissaoDaChaveNFe(const QString& chave) { return TipoEmissaoDaChave(chave); }
inline int CodigoTipoEmissao(TFormaEmissao forma) { return TipoEmissaoParaCodigo(forma); }
inline bool SVCValidaNFe(TFormaEmissao forma) { return SVCValidaParaDocumento(TDocumentoFiscal::dfNFe, forma); }
inline bool ContingenciaOfflineNFe(TFormaEmissao forma) { return EmissaoSemAutorizacaoPrevia(TDocumentoFiscal::dfNFe, forma); }
inline QString NomeTipoEmissaoNFe(TFormaEmissao forma) { return NomeTipoEmissao(TDocumentoFiscal::dfNFe, forma); }
inline QString DescricaoTipoEmissaoNFe(TFormaEmissao forma) { return DescricaoTipoEmissao(TDocumentoFiscal::dfNFe, forma); }
inline QString NormalizarJustificativaNFe(const QString& texto) { return NormalizarJustificativa(texto); }
inline bool JustificativaValidaNFe(const QString& texto) { return JustificativaValida(texto); }
inline QString TextoSefazIndisponivelNFe(const QString& uf) { return TextoSefazIndisponivel(TDocumentoFiscal::dfNFe, uf); }
inline void AplicarFormaEmissaoNFe(IComponenteDFe& componente, TFormaEmissao forma) {
    AplicarFormaEmissao(componente, TDocumentoFiscal::dfNFe, forma);
}
// The TabelaDFe row here must be the NF-e's: codigo alone does not say which document's table it
// belongs to.
inline bool GravarInicioNFe(TConexao& c, int codigo, const QString& motivo, const QDateTime& inicio) {
    return TContingenciaDFe::GravarInicio(c, TabelaDFe(TDocumentoFiscal::dfNFe), codigo, motivo, inicio);
}
inline bool MarcarEnvioSemRespostaNFe(TConexao& c, int codigo) {
    return TContingenciaDFe::MarcarEnvioSemResposta(c, TabelaDFe(TDocumentoFiscal::dfNFe), codigo);
}
inline bool MarcarRecusaNFe(TConexao& c, int codigo, int cStat) {
    return TContingenciaDFe::MarcarRecusa(c, TabelaDFe(TDocumentoFiscal::dfNFe), codigo, cStat);
}
inline bool LimparPendenciasNFe(TConexao& c, int codigo) {
    return TContingenciaDFe::LimparPendencias(c, TabelaDFe(TDocumentoFiscal::dfNFe), codigo);
}
// EPEC is not taken for notes of PR and PB (nor without a state).
bool UFAceitaEPEC(const QString& uf);
